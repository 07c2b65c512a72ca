Dim i

Sub Count(ByRef n, depth)
  n = n + 1
  If depth > 1 Then Count(n, depth - 1)
End Sub

Sub Digits(n, ByRef found)
  Dim inner
  found = found + 1
  If n >= 10 Then
    inner = 0
    Digits(n \ 10, inner)
    found = found + inner
  End If
End Sub

Sub Swap(ByRef x, ByRef y)
  Dim t
  t = x: x = y: y = t
End Sub

Sub Shift(ByRef x)
  x = x * 10
  i = i + 1
End Sub

Dim c, total, a[3]
c = 0
Count(c, 4)
Print(c)
total = 0
Digits(12345, total)
Print(total)
a[0] = 1: a[1] = 2: a[2] = 3
Swap(a[0], a[2])
Print(a[0]): Print(a[1]): Print(a[2])
i = 0
Shift(a[i])
Print(a[0]): Print(a[1])
