; SHELLOUT.COM TAIL: runs the emulator's own command interpreter with "/C TAIL", as any DOS program
; can (int 21h AH=4Bh), so that a test can try what the emulator's own commands reach. Exit code 0.
        bits 16
        org 100h

        mov ah, 4Ah                 ; keep 64 KB, so that the interpreter fits beside this program
        mov bx, 1000h
        int 21h
        mov di, tail + 1            ; "/C" and this program's own tail, then CR
        mov si, slashc
        mov cx, 2
        rep movsb
        mov cl, [80h]
        xor ch, ch
        mov si, 81h
        rep movsb
        mov byte [di], 0Dh
        mov ax, di
        sub ax, tail + 1
        mov [tail], al
        mov [block + 4], cs
        mov [block + 8], cs
        mov [block + 12], cs
        mov dx, program
        mov bx, block
        mov ax, 4B00h
        int 21h
        mov ax, 4C00h
        int 21h

program db 'Z:\COMMAND.COM', 0
slashc  db '/C'
block   dw 0, tail, 0, fcb, 0, fcb, 0
fcb     times 16 db 0
tail    times 132 db 0
