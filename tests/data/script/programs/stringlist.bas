Dim list, s, i
list = New TStringList
list.Add("pear"): list.Add("apple"): list.Add("fig")
list.Sort
s = list[0]
For i = 1 To list.Count - 1
  s = s & ", " & list[i]
Next
Print(s)
Print(list.Count)
list.Free
