var a: array[0..5] of Integer; i, j, t: Integer;
begin
  a[0] := 5; a[1] := 3; a[2] := 9; a[3] := 1; a[4] := 7; a[5] := 2;
  for i := 0 to 4 do
    for j := 0 to 4 - i do
      if a[j] > a[j + 1] then
      begin
        t := a[j]; a[j] := a[j + 1]; a[j + 1] := t;
      end;
  for i := 0 to 5 do Print(a[i]);
end.
