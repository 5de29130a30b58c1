' What ./dev demo shows. The host calls the control Grid, and sends its events to Grid_<event>.
Option Explicit

' A script does not see the type library's constants.
Const qvEditCell = 1, qvNumberedHeaderCell = 9, qvFlotingPointCell = 11
Const qvEDIT_ALWAYS = 4
Const qvPIXELS = 0, qvDOCKEDROW = 2147483646
Const qvVERT_ALIGN_CENTER = 1
Const qvHORZ_ALIGN_LEFT = 0, qvHORZ_ALIGN_CENTER = 1, qvHORZ_ALIGN_RIGHT = 2
Const qvTABLEDEF = 1, qvDYNASET = 2

Const Navy = &H5F3A1F, PaleBlue = &HFBF3EC, PaleGrey = &HF4F1EF, LineGrey = &HDDD6D1
Const Green = &H3C7A1E, Red = &H2B2BC0

Dim sheetsUsed, lastRow, lastColumn
sheetsUsed = 0

Grid.ShowTabs = True
BuildSalesSheet NewSheet("Sales")
BuildContactsSheet NewSheet("Contacts")
BuildCellTypesSheet NewSheet("Cell types")
BuildOrdersSheet NewSheet("Orders")
Grid.ActivateSheet 0

' Returns an empty, current sheet in the style that they all share.
Function NewSheet(name)
  Dim sheet
  If sheetsUsed > 0 Then Grid.InsertNewSheet sheetsUsed, name
  Set sheet = Grid.Sheet(sheetsUsed)
  sheetsUsed = sheetsUsed + 1

  Grid.DockedRows = 0
  sheet.Name = name
  sheet.CellType = qvEditCell
  sheet.FontName = "Arial"
  sheet.FontSize = 9
  sheet.RowColUnits = qvPIXELS
  sheet.DefaultRowHeight = 22
  sheet.DefaultColumnWidth = 76
  sheet.GridLineColor = LineGrey
  sheet.FixedCellColor = PaleGrey
  sheet.SetColWidth 0, 34, qvPIXELS
  Set NewSheet = sheet
End Function

' Fills a row from column 1 on with texts that are separated by "|".
Sub FillRow(sheet, row, texts)
  sheet.Range(row, 1, row, sheet.NumColumns - 1).SetCellText Replace(texts, "|", vbTab), True
End Sub

Sub Align(span, horizontal)
  span.SetAlignment qvVERT_ALIGN_CENTER, horizontal, False
End Sub

' A span with a font of its own takes nothing from the sheet's, so the size is given too.
Sub Emphasize(span, color)
  span.FontBold = True
  span.FontSize = 9
  span.TextColor = color
End Sub

' Two rows of headers, a locked column of names, and a docked row of totals that follows edits.
Sub BuildSalesSheet(sheet)
  Const FirstMonth = 3, LastMonth = 14
  Dim products, row, column
  products = Split("Espresso blend,House filter,Ethiopia Guji,Colombia Huila,Kenya Nyeri," & _
      "Brazil Cerrado,Sumatra Gayo,Guatemala Antigua,Decaf Peru,Cold brew,Earl Grey," & _
      "Darjeeling,Sencha,Jasmine green,Rooibos,Chai blend,Peppermint,Drinking chocolate," & _
      "Hand grinder,Pour-over set,French press,Milk jug,Paper filters,Travel mug," & _
      "Kettle,Scales,Tamper,Gift box,Biscotti,Cane sugar", ",")

  sheet.NumRows = UBound(products) + 3
  sheet.NumColumns = LastMonth + 1
  sheet.FixedRows = 2
  sheet.Row(1).CellType = sheet.Row(0).CellType
  FillRow sheet, 0, "Product|Trend|First quarter|||Second quarter|||Third quarter|||Fourth quarter"
  FillRow sheet, 1, "||Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec"
  For column = 0 To FirstMonth - 1
    sheet.GroupCells 0, column, 1, column
  Next
  For column = FirstMonth To LastMonth Step 3
    sheet.GroupCells 0, column, 0, column + 2
  Next
  Emphasize sheet.Rows(0, 1), Navy
  Align sheet.Rows(0, 1), qvHORZ_ALIGN_CENTER
  Align sheet.Column(0), qvHORZ_ALIGN_CENTER

  sheet.SetColWidth 1, 140, qvPIXELS
  Align sheet.Column(1), qvHORZ_ALIGN_LEFT
  sheet.LockColumn 1, True
  sheet.Column(2).Protected = True
  With sheet.Columns(2, LastMonth)
    .CellType = qvFlotingPointCell
    .Format = "$#,##0"
  End With
  Align sheet.Columns(2, LastMonth), qvHORZ_ALIGN_RIGHT
  sheet.Column(2).Format = "+0.0%"

  For row = 2 To sheet.NumRows - 1
    sheet.Cell(row, 0).Text = row - 1
    sheet.Cell(row, 1).Text = products(row - 2)
    If row Mod 2 = 1 Then sheet.Row(row).BackColor = PaleBlue
    For column = FirstMonth To LastMonth
      sheet.Cell(row, column).Text = Int((900 + 36000 / (row + 2)) * _
          (1 + 0.02 * column * Sin(row * 0.9 + 5.5) + 0.07 * Sin(row * column)))
    Next
    UpdateTrend sheet, row
  Next

  Grid.DockedRows = 1
  sheet.Row(qvDOCKEDROW).BackColor = Navy
  Emphasize sheet.Row(qvDOCKEDROW), vbWhite
  sheet.Range(qvDOCKEDROW, 1, qvDOCKEDROW, LastMonth).Protected = True
  sheet.Cell(qvDOCKEDROW, 1).Text = "Total"
  For column = FirstMonth To LastMonth
    UpdateTotal sheet, column
  Next
End Sub

Function Amount(cell)
  Amount = 0
  If IsNumeric(cell.Text) Then Amount = CDbl(cell.Text)
End Function

' December against January.
Sub UpdateTrend(sheet, row)
  Dim january, trend
  january = Amount(sheet.Cell(row, 3))
  trend = 0
  If january <> 0 Then trend = Int(1000 * (Amount(sheet.Cell(row, 14)) / january - 1)) / 1000
  With sheet.Cell(row, 2)
    .Text = Replace(trend, ",", ".")
    If trend < 0 Then .TextColor = Red Else .TextColor = Green
  End With
End Sub

Sub UpdateTotal(sheet, column)
  Dim row, total
  total = 0
  For row = 2 To sheet.NumRows - 1
    total = total + Amount(sheet.Cell(row, column))
  Next
  sheet.Cell(qvDOCKEDROW, column).Text = total
End Sub

' An edit has been stored by the time the current cell moves on.
Sub Grid_SelChange(row, column, selection)
  If Grid.CurrentSheet <> "Sales" Then Exit Sub
  If lastRow >= 2 And lastRow <> qvDOCKEDROW And lastColumn >= 3 Then
    UpdateTrend Grid.ActiveSheet, lastRow
    UpdateTotal Grid.ActiveSheet, lastColumn
  End If
  lastRow = row
  lastColumn = column
End Sub

' Input masks: click a telephone number, an account or a PIN, and type.
Sub BuildContactsSheet(sheet)
  sheet.NumRows = 13
  sheet.NumColumns = 6
  FillRow sheet, 0, "Name|Company|Telephone|Account|PIN"
  FillRow sheet, 1, "Amara Okafor|Harbour Roasters|(202) 555-0114|HR-2041|4821"
  FillRow sheet, 2, "Jonas Lindqvist|North Pier Cafe|(312) 555-0187|NP-1177|9034"
  FillRow sheet, 3, "Mei Tanaka|Leaf and Kettle|(415) 555-0132|LK-3920|1756"
  FillRow sheet, 4, "Rafael Duarte|Corner Bakery|(646) 555-0159|CB-0568|6203"
  Emphasize sheet.Row(0), Navy
  Align sheet.Row(0), qvHORZ_ALIGN_LEFT
  Align sheet.Column(0), qvHORZ_ALIGN_CENTER
  sheet.Column(0).CellType = qvNumberedHeaderCell
  sheet.Columns(1, 3).SetWidth 150, qvPIXELS
  Align sheet.Columns(1, 5), qvHORZ_ALIGN_LEFT

  sheet.Column(3).SetInputMask "(000) 000-0000"
  sheet.Column(4).SetInputMask ">LL-0000"
  sheet.Column(5).SetInputMask "Password"
End Sub

' A table of a SQLite file, through QuorvexOdbc. Edits are stored, and the last row adds a record.
Sub BuildOrdersSheet(sheet)
  With sheet.GetDatabaseRequest()
    .DatabaseConnect = "ODBC;DRIVER=SQLite3;Database=build/demo.db;NoCreat=1"
    .RecordSourceType = qvTABLEDEF
    .RecordSource = "Orders"
    .RecordsetType = qvDYNASET
  End With
  Grid.DockedRows = 0
  Grid.AddRow = True
  sheet.RefreshExternalData

  sheet.Row(0).FontBold = True
  sheet.Row(0).TextColor = Navy
  sheet.Column(0).CellType = qvNumberedHeaderCell
  sheet.Column(2).SetWidth 90, qvPIXELS
  sheet.Column(6).CellType = qvFlotingPointCell
  sheet.Column(6).Format = "$#,##0.00"
  sheet.Column(6).SetWidth 90, qvPIXELS
  Align sheet.Columns(1, 4), qvHORZ_ALIGN_LEFT
  Align sheet.Columns(5, 6), qvHORZ_ALIGN_RIGHT
End Sub

' One cell of each type, by its number in qvGridCellTypes. Click them, and type.
Sub BuildCellTypesSheet(sheet)
  sheet.NumRows = 12
  sheet.NumColumns = 5
  FillRow sheet, 0, "Type|Example|Type|Example"
  sheet.Row(0).FontBold = True
  sheet.Row(0).TextColor = Navy
  sheet.Column(0).CellType = qvNumberedHeaderCell
  sheet.Columns(1, 4).SetWidth 170, qvPIXELS
  sheet.Rows(1, 9).SetHeight 26, qvPIXELS
  sheet.Row(10).SetHeight 52, qvPIXELS
  sheet.Row(11).SetHeight 110, qvPIXELS

  Example sheet, 1, 1, "Read-only", 0, "Look, but do not touch"
  Example sheet, 2, 1, "Edit", 1, "Any text"
  Example sheet, 3, 1, "Combo box", 2, "Medium"
  Example sheet, 4, 1, "Drop-down list", 3, "Light"
  Example sheet, 5, 1, "Drop-down grid", 4, "Dark"
  Example sheet, 6, 1, "Header", 7, "Heading"
  Example sheet, 7, 1, "Lettered header", 8, ""
  Example sheet, 8, 1, "Numbered header", 9, ""
  Example sheet, 9, 1, "Check box", 5, "1"
  Example sheet, 10, 1, "Check boxes", 5, "Light | Dark"
  With Example(sheet, 11, 1, "ActiveX: another grid", 19, "")
    .OCXClassName = "QUORVEXODBC.QuorvexOdbcCtrl.1"
    .EditEvent = qvEDIT_ALWAYS
  End With
  sheet.GroupCells 11, 2, 11, 4

  Example(sheet, 1, 3, "Integer, up to 5,000", 10, "1250").MaxValue = 5000
  Example(sheet, 2, 3, "Floating point", 11, "0.125").Format = "0.0%"
  Example(sheet, 3, 3, "Date", 12, DateSerial(2024, 3, 14)).Format = "d MMM yyyy"
  Example(sheet, 4, 3, "Spin button", 16, "12").EditEvent = qvEDIT_ALWAYS
  Example(sheet, 5, 3, "Dialog prompt", 14, "Choose a file").EditEvent = qvEDIT_ALWAYS
  Example(sheet, 6, 3, "Button", 15, "Add ten percent").EditEvent = qvEDIT_ALWAYS
  Example sheet, 7, 3, "Progress meter", 17, "60"
  Example sheet, 8, 3, "Trackbar", 18, "35"
  Example sheet, 9, 3, "Radio button", 6, "1"
  Example sheet, 10, 3, "Radio buttons", 6, "Medium"
End Sub

' Returns the cell to the right of the label.
Function Example(sheet, row, column, label, cellType, text)
  With sheet.Cell(row, column)
    .Text = label
    .CellType = 0
    .TextColor = Navy
    .BackColor = PaleBlue
  End With
  Set Example = sheet.Cell(row, column + 1)
  Example.CellType = cellType
  Example.Text = text
End Function

' The lists ask for their entries one by one. The single boxes of row 9 have none.
Sub Grid_OnGetCellValidString(row, column, sheet, text, value, index, more, cancelDefault)
  If Grid.Sheet(sheet).Name <> "Cell types" Or row = 9 Then Exit Sub
  Dim roasts
  roasts = Array("Light", "Medium", "Dark")
  cancelDefault = True
  more = index <= UBound(roasts)
  If more Then text = roasts(index)
End Sub

Sub Grid_OnCellNotify(row, column, code)
  If row = 5 Then MsgBox "A host opens a dialog of its own here.", vbInformation, "Dialog prompt"
  If row <> 6 Then Exit Sub
  With Grid.ActiveSheet.Cell(7, 4)
    .Text = CInt(.Text) Mod 100 + 10
  End With
  Grid.Refresh
End Sub
