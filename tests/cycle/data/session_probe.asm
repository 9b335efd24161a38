; PROBE.COM: writes C:\PROBE.TXT with its command tail, its environment, one string a line, and
; whether an IPX driver answers (IPX=Y or IPX=N), then makes D:\SUB the current drive and directory
; and ends with exit code 7.
        org 100h

        mov ah, 3Ch
        xor cx, cx
        mov dx, fname
        int 21h
        jc fail
        mov bx, ax
        mov ah, 40h
        mov cx, 6
        mov dx, tailhdr
        int 21h
        xor ch, ch
        mov cl, [80h]
        mov dx, 81h
        mov ah, 40h
        int 21h
        mov ah, 40h
        mov cx, 3
        mov dx, tailend
        int 21h

        push ds
        mov ax, [2Ch]
        mov ds, ax
        xor si, si
.next:  cmp byte [si], 0
        je .done
        mov di, si
.scan:  cmp byte [di], 0
        je .found
        inc di
        jmp .scan
.found: mov cx, di
        sub cx, si
        mov dx, si
        mov ah, 40h
        int 21h
        push ds
        push cs
        pop ds
        mov ah, 40h
        mov cx, 2
        mov dx, crlf
        int 21h
        pop ds
        lea si, [di + 1]
        jmp .next
.done:  pop ds
        push bx
        push es
        mov ax, 7A00h
        int 2Fh
        pop es
        pop bx
        cmp al, 0FFh
        jne .noipx
        mov byte [ipxflag + 4], 'Y'
.noipx: mov ah, 40h
        mov cx, 7
        mov dx, ipxflag
        int 21h
        mov ah, 3Eh
        int 21h

        mov ah, 0Eh
        mov dl, 3
        int 21h
        mov ah, 3Bh
        mov dx, subdir
        int 21h
        mov ax, 4C07h
        int 21h
fail:   mov ax, 4C01h
        int 21h

fname   db 'C:\PROBE.TXT', 0
tailhdr db 'TAIL=['
tailend db ']', 13, 10
crlf    db 13, 10
subdir  db '\SUB', 0
ipxflag db 'IPX=N', 13, 10
