' A sheet that asks for its rows as the user scrolls towards them: here, the prime numbers.
Option Explicit
Const qvPIXELS = 0, RowLimit = 10000
Dim sheet, lastPrime
lastPrime = 1

' A sheet stops asking for good once a request goes unanswered, as one does when the container
' shows the control before this script runs. A sheet made now asks only when the handler below is
' there to answer, so the primes get a sheet of their own in place of the one that was shown.
Grid.InsertNewSheet 0, "Primes"
Grid.RemoveSheet 1
Set sheet = Grid.Sheet(0)
sheet.NumColumns = 3
sheet.Column(0).SetWidth 50, qvPIXELS
sheet.Range(0, 1, 0, 2).SetCellText "Prime" & vbTab & "Gap", True
sheet.RowCacheIncrement = 50

' Rows 1 to `filled` are there. Answering with no rows added ends the asking.
Sub Grid_OnFillCache(filled, wanted, added, sheetIndex)
  Dim row, prime
  added = wanted
  If filled + added > RowLimit Then added = RowLimit - filled

  For row = filled + 1 To filled + added
    prime = NextPrime(lastPrime)
    Grid.SetCellText row, 0, sheetIndex, row
    Grid.SetCellText row, 1, sheetIndex, prime
    Grid.SetCellText row, 2, sheetIndex, prime - lastPrime
    lastPrime = prime
  Next
  sheet.NumRows = filled + added + 1
End Sub

Function NextPrime(number)
  Dim candidate, divisor
  candidate = number + 1
  divisor = 2
  Do While divisor * divisor <= candidate
    If candidate Mod divisor = 0 Then
      candidate = candidate + 1
      divisor = 2
    Else
      divisor = divisor + 1
    End If
  Loop
  NextPrime = candidate
End Function
