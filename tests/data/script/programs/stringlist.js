var list = new TStringList;
list.Add("pear"); list.Add("apple"); list.Add("fig");
list.Sort;
var s = list[0];
for (var i = 1; i < list.Count; i++) s = s + ", " + list[i];
Print(s);
Print(list.Count);
list.Free;
