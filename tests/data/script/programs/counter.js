var i = 0;

function Count(&n, depth) {
  n = n + 1;
  if (depth > 1) Count(n, depth - 1);
}

function Digits(n, &found) {
  var inner;
  found = found + 1;
  if (n >= 10) {
    inner = 0;
    Digits(Trunc(n / 10), inner);
    found = found + inner;
  }
}

function Swap(&x, &y) {
  var t = x;
  x = y; y = t;
}

function Shift(&x) {
  x = x * 10;
  i = i + 1;
}

var c = 0;
Count(c, 4);
Print(c);
var total = 0;
Digits(12345, total);
Print(total);
var a = [1, 2, 3];
Swap(a[0], a[2]);
Print(a[0]); Print(a[1]); Print(a[2]);
i = 0;
Shift(a[i]);
Print(a[0]); Print(a[1]);
