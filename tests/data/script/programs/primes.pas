var n, d: Integer; prime: Boolean;
begin
  for n := 2 to 99 do
  begin
    prime := True;
    d := 2;
    while d * d <= n do
    begin
      if n mod d = 0 then prime := False;
      d := d + 1;
    end;
    if prime then Print(n);
  end;
end.
