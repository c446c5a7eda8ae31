#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets. The seeds are committed; run
# this again only to change them.
#   make-seeds.sh
set -euo pipefail
# shellcheck source=../scripts/standard_options.sh
source "$(dirname "$0")/../scripts/standard_options.sh"
answer_standard_options "$0" "$@"
cd "$(dirname "$0")/corpus"
mkdir -p notes-reader preferences note-text

crlf() { sed 's/$/\r/'; }

crlf > notes-reader/two-notes.notes <<'NOTES'
!Noterix: 1.06
[start:note]
time-created: 2002/09/15 22:17
time-modified: 2002/09/16 01:32
time-accessed: 2002/09/16 01:33
position: 72 59
size: 296 216
colour: #FFFFCC
visible: yes
folded: no
guid: 9be2255defab639a41216265bd5b2834
content-length: 14
[start:contents]
#First note
#
#[end:note]
[end:contents]
[end:note]
[start:note]
colour: #ff0000
position: - 5 +6
[start:contents]
#second
[end:contents]
[end:note]
NOTES
printf '!pinnet\n[start:note]\n#unfinished\n#text' > notes-reader/old-header-no-end.notes
printf '\xef\xbb\xbf!Noterix: 1.06\r\n' > notes-reader/byte-order-mark.notes
printf '!Noterix: 1.06\r\n[start:note]\r\npicked-colour: #6496C8\r\ncolour: #CCE5FF\r\n#picked\r\n[end:note]\r\n[start:note]\r\ncolour: #ccffcc\r\nPICKED-COLOUR:#6496\r\npicked-colour: zz#0a0B0c\r\n#cut short\r\n' > notes-reader/picked-colours.notes
printf '!Noterix: 1.06\r\n[start:note]\r\nsize: 99999999999 -99999999999\r\ncontent-length: 99999999\r\ntime-created: 2004/02/29 23:59\r\nvisible:no\r\nguid: zz\r\n#a\r#b\n\r#c\r\n[start:note]\r\n#next\r\n' > notes-reader/odd-values.notes

cat > preferences/noterix.conf <<'CONF'
# Noterix settings
[System]
FirstRun=dword:0
[UI]
NotesAlwaysOnTop=dword:1
ShowScrollBars=sz:yes
[UI.AskUserAbout]
DeleteNote=dword:0x0
DeleteNote_LastChoice=sz:Yes
Blob=binary:00ff10
List=multi_sz:a\0b
Escaped\x3Dname=expand_sz:\x20lead and trail\x20
CONF
printf 'no section=dword:99999999999\n[broken\n=sz:\n[]\nx=qword:1\r\n\\=sz:\\q\n' > preferences/odd-lines.conf

printf 'A first line of a note that is long enough to be cut in the menus\r\nand more' > note-text/long-ascii.txt
printf '\xc3\xa9t\xc3\xa9 \xe2\x82\xac\xf0\x9f\x93\x9d caf\xc3\xa9 \xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac' > note-text/utf8-title.txt
printf 'Caf\xe9 cr\xe8me br\xfbl\xe9e \x80 \x80 \x80 \x80 \x80 \x80 \x80 \x80 \x80 \x80 \x80 \x80\n' > note-text/windows-1252.txt
printf '\r\n\r\nstarts with empty lines' > note-text/leading-breaks.txt
printf '\xed\xa0\x80\xf4\x90\x80\x80\xc0\xaf\xe2\x82' > note-text/bad-sequences.txt

mkdir -p text-buffer
printf 'caf\xc3\xa9\nsecond line\r\nthird\0\x02\x05\x03\x04\x00\x00\x40\x00\x02\x01\x03\x01\x00\x07\x05\x09\x01\x00\x03\x00\x00\x00\x00\x01\x00\x00\x00\x00' > text-buffer/edits.bin
printf '\xed\xa0\x80 \xf4\x90\x80\x80\n\xc0\xaf\r\xe2\x82\0\x02\x03\x02\x05\x00\x03\x09\x08\x08\x01' > text-buffer/bad-sequences.bin

mkdir -p command-request
# The first byte chooses how the rest arrives: in pieces of 1 + byte % 64.
printf '\x05new-note\n' > command-request/new-note
printf '\x01find\tCaf\xc3\xa9 au lait\\nsecond line\n' > command-request/find-two-lines
printf '\x10find\tbad\\qescape\n' > command-request/bad-escape
printf '\x02quit' > command-request/no-line-end
printf '\x03list\0x\n' > command-request/nul

mkdir -p utf16
# UTF-16 with its mark, both orders, as Windows editors save "Unicode".
utf16() { iconv -f UTF-8 -t "$1"; }
printf '\xff\xfe' > utf16/le-empty
{ printf '\xff\xfe'; printf '!Noterix: 1.06\r\n[start:note]\r\ncontent-length: 9\r\n[start:contents]\r\n#Caf\xc3\xa9 \xf0\x9f\x98\x80\r\n[end:contents]\r\n[end:note]\r\n' | utf16 UTF-16LE; } > utf16/le-note
{ printf '\xfe\xff'; printf '!Noterix: 1.06\r\n[start:note]\r\ncontent-length: 99\r\n[start:contents]\r\n#cut short\r\n' | utf16 UTF-16BE; } > utf16/be-cut-short
printf '\xff\xfe\x00\xd8A\x00\x00\xdc\x00' > utf16/lone-surrogates

mkdir -p reminder
# The line as the notes file has it; the first four bytes are also the
# moment it is rung at.
printf 'reminder: 2026/06/01 09:00 daily' > reminder/daily
printf 'reminder: 2026/12/28 18:15:30 weekly' > reminder/weekly-seconds
printf 'REMINDER:2024/2/29 23:59  Once  ' > reminder/leap-day-spaced
printf 'reminder: 2038/01/19 03:14:07 weekly' > reminder/last-stamp
printf 'reminder: 2026/06/01 09:00: hourly' > reminder/unknown-repeat
printf '!Noterix: 1.06\r\n[start:note]\r\nreminder: 2026/06/01 09:00 weekly\r\nguid: 9be2255defab639a41216265bd5b2834\r\n[start:contents]\r\n#Dentist\r\n[end:contents]\r\n[end:note]\r\n[start:note]\r\nreminder: 2026/06/01 24:00 daily\r\nreminder: 2026/02/29 10:00\r\n#bad times\r\n' > notes-reader/reminders.notes
