#!/usr/bin/env python3
# Writes ricco5.xls (Excel 5/95, BIFF5) and ricco8.xls (Excel 97-2003, BIFF8) beside this
# script: one sheet "Clienti" of texts with a bold, italic or coloured word, which gnumeric
# writes as rich text cells (RSTRING), one of them 9,000 characters long, run on into the
# records after it. The book is written in gnumeric's own XML, then saved by Debian's gnumeric
# (ssconvert) in both formats.
import os, subprocess, sys, tempfile

qui = os.path.dirname(os.path.abspath(__file__))
lungo = 'abcdefghij' * 900
# (row, column, gnumeric's markup of the text by its UTF-8 bytes, or 'n' for a number, text)
celle = [
    (0, 0, None, 'Nome'), (0, 1, None, 'Note'), (0, 2, None, 'Importo'),
    (1, 0, '@[bold=1:7:14]', 'Studio Bianchi &amp; C.'),
    (1, 1, '@[italic=1:10:17]', 'pagamento urgente'), (1, 2, 'n', '1200.5'),
    (2, 0, None, 'Rossi Mario'), (2, 1, '@[bold=1:10:16]', 'Città di Forlì'), (2, 2, 'n', '30'),
    (3, 0, '@[color=ffx00x00:7:11]', 'Caffè Nero srl'),
    (3, 1, '@[bold=1:0:5][bold=1:9:18][italic=1:9:18]', 'tutto in grassetto € 5'),
    (3, 2, 'n', '0'),
    (4, 0, '@[bold=1:0:5]', lungo),
]
righe = []
for r, c, f, t in celle:
    if f == 'n':
        righe.append('<gnm:Cell Row="%d" Col="%d" ValueType="40">%s</gnm:Cell>' % (r, c, t))
    elif f:
        righe.append('<gnm:Cell Row="%d" Col="%d" ValueType="60" ValueFormat="%s">%s</gnm:Cell>'
                     % (r, c, f, t))
    else:
        righe.append('<gnm:Cell Row="%d" Col="%d" ValueType="60">%s</gnm:Cell>' % (r, c, t))
libro = '''<?xml version="1.0" encoding="UTF-8"?>
<gnm:Workbook xmlns:gnm="http://www.gnumeric.org/v10.dtd">
<gnm:SheetNameIndex><gnm:SheetName>Clienti</gnm:SheetName></gnm:SheetNameIndex>
<gnm:Sheets><gnm:Sheet><gnm:Name>Clienti</gnm:Name><gnm:MaxCol>2</gnm:MaxCol><gnm:MaxRow>4</gnm:MaxRow>
<gnm:Cells>
%s
</gnm:Cells></gnm:Sheet></gnm:Sheets>
</gnm:Workbook>
''' % '\n'.join(righe)
with tempfile.TemporaryDirectory() as cartella:
    sorgente = os.path.join(cartella, 'ricco.gnumeric')
    with open(sorgente, 'w', encoding='utf-8') as f:
        f.write(libro)
    for formato, nome in (('excel_biff7', 'ricco5.xls'), ('excel_biff8', 'ricco8.xls')):
        subprocess.run(['ssconvert', '-T', 'Gnumeric_Excel:' + formato, sorgente,
                        os.path.join(qui, nome)], check=True)
