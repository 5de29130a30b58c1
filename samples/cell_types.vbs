' A task list with a cell type for each column. Drag a trackbar, or click Finish, and the progress
' meter of that row follows.
Option Explicit
Const qvDropListCell = 3, qvCheckBoxCell = 5, qvNumberedHeaderCell = 9, qvEditCell = 1
Const qvFlotingPointCell = 11, qvDateTimeCell = 12, qvButtonCell = 15, qvSpinButtonCell = 16
Const qvProgressMeterCell = 17, qvTrackBarCell = 18
Const qvPIXELS = 0, qvEDIT_ALWAYS = 4
Const Urgent = 3, Slider = 7, Meter = 8
Dim sheet, owners, name

Set sheet = Grid.Sheet(0)
sheet.NumRows = 5
sheet.NumColumns = 10
sheet.Rows(1, 4).SetHeight 24, qvPIXELS
sheet.Column(0).CellType = qvNumberedHeaderCell

Function AddColumn(column, heading, cellType, width)
  sheet.Cell(0, column).Text = heading
  Set AddColumn = sheet.Column(column)
  AddColumn.CellType = cellType
  AddColumn.SetWidth width, qvPIXELS
End Function

Set owners = CreateObject("QUORVEXDAO.OCXVALIDSTRINGS")
For Each name In Array("Amara", "Jonas", "Mei")
  owners.SetValidString name
Next

AddColumn 1, "Task", qvEditCell, 130
AddColumn(2, "Owner", qvDropListCell, 80).SetValidStringObject owners
AddColumn Urgent, "Urgent", qvCheckBoxCell, 55
AddColumn(4, "Due", qvDateTimeCell, 95).Format = "d MMM yyyy"
With AddColumn(5, "Days", qvSpinButtonCell, 55)
  .MinValue = 1
  .MaxValue = 30
End With
AddColumn(6, "Budget", qvFlotingPointCell, 85).Format = "$#,##0.00"
AddColumn Slider, "Estimate", qvTrackBarCell, 100
AddColumn Meter, "Progress", qvProgressMeterCell, 100
AddColumn(9, "", qvButtonCell, 70).EditEvent = qvEDIT_ALWAYS

Sub AddTask(row, task, owner, isUrgent, day, days, budget, percent)
  Dim texts, column
  texts = Array(task, owner, isUrgent, DateSerial(2024, 3, day), days, budget, percent, percent, _
      "Finish")
  For column = 1 To 9
    sheet.Cell(row, column).Text = texts(column - 1)
  Next
End Sub

AddTask 1, "Order green beans", "Amara", 1, 4, 2, 1850, 80
AddTask 2, "Service the roaster", "Jonas", 0, 11, 3, 420, 45
AddTask 3, "Print new labels", "Mei", 1, 18, 5, 260, 20
AddTask 4, "Plan the tasting", "Amara", 0, 25, 1, 95, 0

Sub ShowProgress(row)
  sheet.Cell(row, Meter).Text = sheet.Cell(row, Slider).Text
  Grid.Refresh
End Sub

Sub Grid_OnCellClick(button, shift, row, column)
  If row > 0 And column = Slider Then ShowProgress row
End Sub

Sub Grid_OnCellNotify(row, column, code)
  sheet.Cell(row, Slider).Text = 100
  sheet.Cell(row, Urgent).Text = 0
  ShowProgress row
End Sub
