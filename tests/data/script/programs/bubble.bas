Dim a[6], i, j, t
a[0] = 5: a[1] = 3: a[2] = 9: a[3] = 1: a[4] = 7: a[5] = 2
For i = 0 To 4
  For j = 0 To 4 - i
    If a[j] > a[j + 1] Then
      t = a[j]: a[j] = a[j + 1]: a[j + 1] = t
    End If
  Next
Next
For i = 0 To 5
  Print(a[i])
Next
