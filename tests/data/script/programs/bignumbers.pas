var big: Int64; n: Integer;
begin
  big := StrToInt64('9000000000');
  Print(IntToStr(big));
  Print(IntToStr(StrToInt64('42')));
  n := StrToInt64('7');
  Print(n + 1);
  Print(StrToInt64('123') + 1);
  try EncodeDate(2023, 2, 29) except Print(ExceptionMessage) end;
  try EncodeTime(25, 0, 0, 0) except Print(ExceptionMessage) end;
end.
