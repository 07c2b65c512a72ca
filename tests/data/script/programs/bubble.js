var a = [5, 3, 9, 1, 7, 2];
for (var i = 0; i < 5; i++)
  for (var j = 0; j < 5 - i; j++)
    if (a[j] > a[j + 1]) {
      var t = a[j]; a[j] = a[j + 1]; a[j + 1] = t;
    }
for (i = 0; i < 6; i++) Print(a[i]);
