var list: TStringList; s: String; i: Integer;
begin
  list := TStringList.Create;
  try
    list.Add('pear'); list.Add('apple'); list.Add('fig');
    list.Sort;
    s := list[0];
    for i := 1 to list.Count - 1 do s := s + ', ' + list[i];
    Print(s);
    Print(list.Count);
  finally
    list.Free;
  end;
end.
