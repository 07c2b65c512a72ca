Dim n, d, prime
For n = 2 To 99
  prime = True
  d = 2
  While d * d <= n
    If n Mod d = 0 Then prime = False
    d = d + 1
  Wend
  If prime Then Print(n)
Next
