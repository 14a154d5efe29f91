// The main window of the sample: three amount fields with their labels and "Show
// Properties" buttons above a banner and a list box, in creation order.
object Form1: TForm1
  Left = 127
  Top = 124
  Width = 610
  Height = 377
  Caption = 'Coinfold Cumstom Component Sample'
  Font.Color = clWindowText
  Font.Height = -18
  Font.Name = 'System'
  Font.Style = []
  // The icon: a one-dollar note, "$1" on a white band across a green note. Palette indices:
  // . silver (7), K black (0), G green (2), L lime (10), W white (15).
  //   ................................
  //   ................................
  //   ................................
  //   ................................
  //   KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK
  //   KGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGK
  //   KGLLGGGGGGGGGGGGGGGGGGGGGGGGLLGK
  //   KGLGGGGGGGGGGGGGGGGGGGGGGGGGGLGK
  //   KGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGK
  //   KGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGK
  //   WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW
  //   WWWWWWWWWWWWKWWWWWWWWWKKWWWWWWWW
  //   WWWWWWWWWWKKKKKWWWWWWKKKWWWWWWWW
  //   WWWWWWWWWKKWKWWWWWWWKKKKWWWWWWWW
  //   WWWWWWWWWKKWKWWWWWWWWWKKWWWWWWWW
  //   WWWWWWWWWWKKKKWWWWWWWWKKWWWWWWWW
  //   WWWWWWWWWWWWKKKWWWWWWWKKWWWWWWWW
  //   WWWWWWWWWWWWKWKKWWWWWWKKWWWWWWWW
  //   WWWWWWWWWWWWKWKKWWWWWWKKWWWWWWWW
  //   WWWWWWWWWWKKKKKWWWWWWKKKKWWWWWWW
  //   WWWWWWWWWWWWKWWWWWWWWWWWWWWWWWWW
  //   WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW
  //   KGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGK
  //   KGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGK
  //   KGLGGGGGGGGGGGGGGGGGGGGGGGGGGLGK
  //   KGLLGGGGGGGGGGGGGGGGGGGGGGGGLLGK
  //   KGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGK
  //   KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK
  //   ................................
  //   ................................
  //   ................................
  //   ................................
  Icon.Data = {
    77777777777777777777777777777777
    77777777777777777777777777777777
    77777777777777777777777777777777
    77777777777777777777777777777777
    00000000000000000000000000000000
    02222222222222222222222222222220
    02AA222222222222222222222222AA20
    02A22222222222222222222222222A20
    02222222222222222222222222222220
    02222222222222222222222222222220
    FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF
    FFFFFFFFFFFF0FFFFFFFFF00FFFFFFFF
    FFFFFFFFFF00000FFFFFF000FFFFFFFF
    FFFFFFFFF00F0FFFFFFF0000FFFFFFFF
    FFFFFFFFF00F0FFFFFFFFF00FFFFFFFF
    FFFFFFFFFF0000FFFFFFFF00FFFFFFFF
    FFFFFFFFFFFF000FFFFFFF00FFFFFFFF
    FFFFFFFFFFFF0F00FFFFFF00FFFFFFFF
    FFFFFFFFFFFF0F00FFFFFF00FFFFFFFF
    FFFFFFFFFF00000FFFFFF0000FFFFFFF
    FFFFFFFFFFFF0FFFFFFFFFFFFFFFFFFF
    FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF
    02222222222222222222222222222220
    02222222222222222222222222222220
    02A22222222222222222222222222A20
    02AA222222222222222222222222AA20
    02222222222222222222222222222220
    00000000000000000000000000000000
    77777777777777777777777777777777
    77777777777777777777777777777777
    77777777777777777777777777777777
    77777777777777777777777777777777
  }
  PixelsPerInch = 120
  TextHeight = 20
  OnCreate = FormCreate
  object Label1: TLabel
    Left = 0
    Top = 21
    Width = 105
    Height = 30
    Alignment = taRightJustify
    AutoSize = False
    Caption = 'Amount'
  end
  object Label2: TLabel
    Left = 0
    Top = 61
    Width = 106
    Height = 30
    Alignment = taRightJustify
    AutoSize = False
    Caption = 'Discount'
  end
  object Label3: TLabel
    Left = 0
    Top = 101
    Width = 106
    Height = 30
    Alignment = taRightJustify
    AutoSize = False
    Caption = 'Balance'
  end
  object Label4: TLabel
    Left = 33
    Top = 144
    Width = 536
    Height = 34
    Alignment = taCenter
    AutoSize = False
    Caption = 'Label4'
    Color = clBlue
    Font.Color = clWhite
    Font.Height = -17
    Font.Name = 'System'
    Font.Style = [fsBold]
    ParentColor = False
    ParentFont = False
  end
  object Coinfold1: TCoinfold
    Left = 125
    Top = 23
    Width = 185
    Height = 30
    Format = '#,##0.00;(#,##0.00)'
    Font.Color = clBlack
    Font.Height = -17
    Font.Name = 'System'
    Font.Style = []
    ParentFont = False
    TabOrder = 3
    Text = 'Coinfold1'
    OnChange = Coinfold1Change
  end
  object Coinfold2: TCoinfold
    Left = 125
    Top = 63
    Width = 185
    Height = 30
    Format = '0.00;(0.00)'
    Font.Color = clBlack
    Font.Height = -17
    Font.Name = 'System'
    Font.Style = []
    ParentFont = False
    TabOrder = 4
    Text = 'Coinfold2'
    OnChange = Coinfold2Change
  end
  object Coinfold3: TCoinfold
    Left = 125
    Top = 103
    Width = 185
    Height = 30
    Format = '$#,##0.00;($#,##0.00)'
    Font.Color = clBlack
    Font.Height = -17
    Font.Name = 'System'
    Font.Style = []
    ParentFont = False
    ReadOnly = True
    TabOrder = 5
    Text = 'Coinfold3'
    OnChange = Coinfold3Change
  end
  object Button1: TButton
    Left = 341
    Top = 21
    Width = 228
    Height = 28
    Caption = 'Show Properties'
    TabOrder = 0
    OnClick = Button1Click
  end
  object Button2: TButton
    Left = 341
    Top = 61
    Width = 228
    Height = 28
    Caption = 'Show Properties'
    TabOrder = 1
    OnClick = Button2Click
  end
  object Button3: TButton
    Left = 341
    Top = 101
    Width = 228
    Height = 28
    Caption = 'Show Properties'
    TabOrder = 2
    OnClick = Button3Click
  end
  object ListBox1: TListBox
    Left = 33
    Top = 168
    Width = 536
    Height = 153
    ExtendedSelect = False
    Font.Color = clBlack
    Font.Height = -17
    Font.Name = 'Courier New'
    Font.Style = [fsBold]
    ItemHeight = 20
    ParentFont = False
    TabOrder = 6
  end
end
