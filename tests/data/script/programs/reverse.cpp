{
  String s = "Kobalo", r = "";
  int i;
  // Characters count from 1, so i runs from Length(s) down to 1.
  for (i = Length(s); i >= 1; i--) r = r + Copy(s, i, 1);
  Print(r);
}
