var s = "Kobalo", r = "";
for (var i = Length(s); i >= 1; i--) r = r + Copy(s, i, 1);
Print(r);
