{
  TStringList list = new TStringList;
  String s;
  int i;
  list.Add("pear"); list.Add("apple"); list.Add("fig");
  list.Sort;
  s = list[0];
  // Starts at 1 because s already holds list[0], which takes no comma.
  for (i = 1; i < list.Count; i++) s = s + ", " + list[i];
  Print(s);
  Print(list.Count);
  list.Free;
}
