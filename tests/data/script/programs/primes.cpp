{
  int n, d;
  bool prime;
  for (n = 2; n < 100; n++) {
    prime = true;
    // Any composite n has a divisor d with d * d <= n.
    for (d = 2; d * d <= n; d++)
      if (n % d == 0) prime = false;
    if (prime) Print(n);
  }
}
