function Fact(n: Integer): Variant;
begin
  if n <= 1 then Result := 1 else Result := n * Fact(n - 1);
end;

begin
  Print(Fact(5));
  Print(Fact(12));
  Print(Fact(20));
end.
