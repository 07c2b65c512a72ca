Dim s, r, i
s = "Kobalo"
r = ""
For i = Length(s) To 1 Step -1
  r = r & Copy(s, i, 1)
Next
Print(r)
