' Formatting is set on a cell, a range, rows or columns. A cell's own setting beats its column's,
' which beats its row's.
Option Explicit
Const qvPIXELS = 0, qvVERT_ALIGN_CENTER = 1, qvHORZ_ALIGN_CENTER = 1
Const qvBS_DOT = 1, qvBS_SOLID_TWO = 4, qvFlotingPointCell = 11
Dim sheet, i

Set sheet = Grid.Sheet(0)
sheet.NumRows = 17
sheet.NumColumns = 10
sheet.FontName = "Arial"
sheet.FontSize = 10
sheet.Rows(1, 16).SetHeight 26, qvPIXELS
sheet.Columns(1, 9).SetWidth 85, qvPIXELS

Function Labelled(row, column, text)
  Set Labelled = sheet.Cell(row, column)
  Labelled.Text = text
End Function

' A title in merged cells.
sheet.GroupCells 1, 1, 1, 9
With Labelled(1, 1, "Formatting")
  .FontSize = 14
  .FontBold = True
  .TextColor = vbWhite
  .BackColor = RGB(31, 58, 95)
  .SetAlignment qvVERT_ALIGN_CENTER, qvHORZ_ALIGN_CENTER, False
End With

Labelled(3, 1, "Bold").FontBold = True
Labelled(3, 2, "Italic").FontItalic = True
Labelled(3, 3, "Underlined").FontUnderline = True
Labelled(3, 4, "Struck out").FontStrikeThru = True
Labelled(3, 5, "Times").FontName = "Times New Roman"
Labelled(3, 6, "Red").TextColor = vbRed

' The three vertical alignments by the three horizontal ones, dotted within and outlined without.
For i = 0 To 8
  Labelled(5 + i \ 3, 1 + i Mod 3, "Text").SetAlignment i \ 3, i Mod 3, False
Next
sheet.Range(5, 1, 7, 3).SetCellBorder qvBS_DOT, qvBS_DOT, qvBS_DOT, qvBS_DOT, _
    qvBS_SOLID_TWO, qvBS_SOLID_TWO, qvBS_SOLID_TWO, qvBS_SOLID_TWO

For i = 0 To 15
  sheet.Cell(9 + i \ 8, 1 + i Mod 8).SetFillPattern i + 1, RGB(70, 130, 180)
Next

' One number in three formats, on a coloured row.
sheet.Row(12).BackColor = RGB(255, 248, 220)
sheet.Range(12, 1, 12, 3).CellType = qvFlotingPointCell
Labelled(12, 1, "12.345").Format = "0.0"
Labelled(12, 2, "12.345").Format = "$0.00"
Labelled(12, 3, "12.345").Format = "+000.00"

' CellSettings copies all of a cell's formatting at once.
sheet.Range(14, 1, 14, 2).CellSettings = sheet.Cell(1, 1).CellSettings
sheet.Range(14, 1, 14, 2).SetCellText "Copied" & vbTab & "look", True
