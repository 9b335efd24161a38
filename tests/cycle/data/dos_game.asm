; A DOS stand-in for the game H&H.EXE, in .COM form (DOS loads a file without the MZ header as a
; .COM program whatever its extension), for the cycle run through the DOS emulator.
;
; It appends "cwd=<drive>:\<directory> args=<command tail>" to \HHGAME.LOG on the current drive, as
; the host stand-in does, creates the next free SAVEGAME.NNN in the current directory and ends with
; exit code 0.
        bits 16
        org 100h

start:  mov ah, 19h                 ; the current drive, 0 = A:
        int 21h
        add al, 'A'
        mov [drive], al
        mov ah, 47h                 ; its current directory, without drive and leading backslash
        xor dl, dl
        mov si, directory
        int 21h

        mov di, line                ; the log line
        mov si, cwdText
        call copyz
        mov al, [drive]
        stosb
        mov ax, ':' | ('\' << 8)
        stosw
        mov si, directory
        call copyz
        mov si, argsText
        call copyz
        mov si, 81h                 ; the command tail of the program segment prefix
        mov cl, [80h]
        xor ch, ch
        rep movsb
        mov ax, 0A0Dh               ; CR LF
        stosw
        mov [lineEnd], di

        mov ax, 3D02h               ; open \HHGAME.LOG, or create it
        mov dx, logName
        int 21h
        jnc .opened
        mov ah, 3Ch
        xor cx, cx
        mov dx, logName
        int 21h
        jc savegame
.opened:
        mov bx, ax
        mov ax, 4202h               ; to its end
        xor cx, cx
        xor dx, dx
        int 21h
        mov ah, 40h
        mov dx, line
        mov cx, [lineEnd]
        sub cx, line
        int 21h
        mov ah, 3Eh
        int 21h

savegame:                           ; create-new fails while the name is taken: try the next one
        mov ah, 5Bh
        xor cx, cx
        mov dx, saveName
        int 21h
        jnc .created
        mov si, saveName + 11
.next:  inc byte [si]
        cmp byte [si], '9'
        jbe savegame
        mov byte [si], '0'
        dec si
        cmp si, saveName + 8
        jne .next
        jmp done                    ; all thousand names are taken
.created:
        mov bx, ax
        mov ah, 40h
        mov dx, content
        mov cx, contentEnd - content
        int 21h
        mov ah, 3Eh
        int 21h

done:   mov ax, 4C00h
        int 21h

copyz:  lodsb                       ; copies the zero-terminated text at SI to DI
        or al, al
        jz .end
        stosb
        jmp copyz
.end:   ret

cwdText:    db "cwd=", 0
argsText:   db " args=", 0
logName:    db "\HHGAME.LOG", 0
saveName:   db "SAVEGAME.000", 0
content:    db "Harrow & Hold savegame, played under DOS", 13, 10
contentEnd:

        section .bss
drive:      resb 1
lineEnd:    resw 1
directory:  resb 65
line:       resb 256
