' Hold the button on a cell or a header until it is picked up, then drag it. Ctrl copies and Shift
' inserts. A double click hands drops to the script, which writes them in capitals.
Option Explicit
Const qvOLEDropManual = 1, qvOLEDropAutomatic = 2, qvOLEDropEffectCopy = 1, qvCFText = 1
Dim fruits, row

fruits = Array("Apple", "Banana", "Cherry", "Damson", "Elderberry")
Grid.Rows = 12
Grid.Columns = 5
For row = 1 To 5
  Grid.SetCellText row, 1, 0, fruits(row - 1)
  Grid.SetCellText row, 2, 0, row * 12
Next
Grid.Refresh

Sub Grid_OnCellDblClick(button, shift, row, column)
  If Grid.OLEDropMode = qvOLEDropManual Then
    Grid.OLEDropMode = qvOLEDropAutomatic
  Else
    Grid.OLEDropMode = qvOLEDropManual
  End If
End Sub

Sub Grid_OLEDragOver(data, effect, button, shift, x, y, state)
  If data.GetFormat(qvCFText) Then effect = qvOLEDropEffectCopy
End Sub

Sub Grid_OLEDragDrop(data, effect, button, shift, x, y)
  Grid.SetCellText 1, 4, 0, UCase(data.GetData(qvCFText))
  Grid.Refresh
End Sub
