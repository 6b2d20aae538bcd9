{ Reads lines "mask<TAB>value" from standard input, the value as the 16 hexadecimal digits of the
  IEEE-754 double (so that no decimal conversion stands between the two runtimes), and prints
  FormatFloat of each with "." grouping and "," decimals, one line per input line. }
program formatfloat_oracle;

{$mode objfpc}{$H+}

uses
  SysUtils;

var
  Line, Mask: string;
  Tab: Integer;
  Bits: QWord;
  Value: Double;
  Settings: TFormatSettings;

begin
  Settings := DefaultFormatSettings;
  Settings.ThousandSeparator := '.';
  Settings.DecimalSeparator := ',';
  while not Eof(Input) do
  begin
    ReadLn(Line);
    Tab := Pos(#9, Line);
    Mask := Copy(Line, 1, Tab - 1);
    Bits := StrToQWord('$' + Copy(Line, Tab + 1, MaxInt));
    Move(Bits, Value, SizeOf(Value));
    WriteLn(FormatFloat(Mask, Value, Settings));
  end;
end.
