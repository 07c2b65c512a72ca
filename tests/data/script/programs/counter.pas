var c, total, i: Integer;
  a: array[0..2] of Integer;

procedure Count(var n: Integer; depth: Integer);
begin
  n := n + 1;
  if depth > 1 then Count(n, depth - 1);
end;

procedure Digits(n: Integer; var found: Integer);
var inner: Integer;
begin
  found := found + 1;
  if n >= 10 then
  begin
    inner := 0;
    Digits(n div 10, inner);
    found := found + inner;
  end;
end;

procedure Swap(var x, y: Integer);
var t: Integer;
begin
  t := x; x := y; y := t;
end;

procedure Shift(var x: Integer);
begin
  x := x * 10;
  i := i + 1;
end;

begin
  c := 0;
  Count(c, 4);
  Print(c);
  total := 0;
  Digits(12345, total);
  Print(total);
  a[0] := 1; a[1] := 2; a[2] := 3;
  Swap(a[0], a[2]);
  Print(a[0]); Print(a[1]); Print(a[2]);
  i := 0;
  Shift(a[i]);
  Print(a[0]); Print(a[1]);
end.
