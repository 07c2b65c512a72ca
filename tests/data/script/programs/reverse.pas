var s, r: String; i: Integer;
begin
  s := 'Kobalo';
  r := '';
  for i := Length(s) downto 1 do r := r + Copy(s, i, 1);
  Print(r);
end.
