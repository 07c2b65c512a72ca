for (var n = 2; n < 100; n++) {
  var prime = true;
  for (var d = 2; d * d <= n; d++)
    if (n % d == 0) prime = false;
  if (prime) Print(n);
}
