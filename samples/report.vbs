' Prints a price list of several pages, with a new page for each shelf. Double-click to print.
Option Explicit
Const Shelves = 3, ItemsPerShelf = 20
Dim sheet, row

Set sheet = Grid.Sheet(0)
sheet.FontName = "Arial"
sheet.NumRows = Shelves * ItemsPerShelf + 1
sheet.NumColumns = 4
sheet.Cell(0, 1).Text = "Shelf"
sheet.Cell(0, 2).Text = "Item"
sheet.Cell(0, 3).Text = "Price"
sheet.Column(3).Format = "#,##0.00"

For row = 1 To Shelves * ItemsPerShelf
  sheet.Cell(row, 0).Text = row
  sheet.Cell(row, 1).Text = Chr(Asc("A") + (row - 1) \ ItemsPerShelf)
  sheet.Cell(row, 2).Text = "Part " & (1000 + row)
  sheet.Cell(row, 3).Text = row * 37 Mod 100
Next
Grid.Refresh

Sub Grid_IsPageBreakRow(row, isBreak)
  isBreak = (row Mod ItemsPerShelf = 1)
End Sub

Sub PrintList
  Dim report
  Set report = sheet.Report
  report.Heading1 = "Price list"
  report.Heading2 = "Spare parts"
  report.GridCaptionTop = "Prices are per piece."
  report.GridCaptionBottom = "End of the list."
  report.Footer = "Printed with Quorvex"
  report.PageNoText = "Page "
  report.PrintReport
End Sub

Sub Grid_OnCellDblClick(button, shift, row, column)
  PrintList
End Sub
