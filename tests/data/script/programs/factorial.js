function fact(n) {
  if (n <= 1) return 1;
  return n * fact(n - 1);
}
Print(fact(5));
Print(fact(12));
Print(fact(20));
