' A multiplication table. The host calls the control Grid, and sends its events to Grid_<event>.
Option Explicit
Const Size = 30
Dim row, column

Grid.Rows = Size + 1
Grid.Columns = Size + 1
Grid.ShowTabs = True

For row = 1 To Size
  Grid.SetCellText 0, row, 0, row
  Grid.SetCellText row, 0, 0, row
  For column = 1 To Size
    Grid.SetCellText row, column, 0, row * column
  Next
Next
Grid.Refresh

Sub Grid_OnCellDblClick(button, shift, row, column)
  MsgBox row & " x " & column & " = " & row * column
End Sub
