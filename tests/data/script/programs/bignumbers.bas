Dim big As Int64, n As Integer
big = StrToInt64("9000000000")
Print(IntToStr(big))
Print(IntToStr(StrToInt64("42")))
n = StrToInt64("7")
Print(n + 1)
Print(StrToInt64("123") + 1)
Try
  EncodeDate(2023, 2, 29)
Catch
  Print(ExceptionMessage)
End Try
Try
  EncodeTime(25, 0, 0, 0)
Catch
  Print(ExceptionMessage)
End Try
