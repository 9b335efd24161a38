; IPXADDR.COM: writes C:\IPXADDR.TXT with the node address the IPX driver reports (12 hex digits),
; then waits about four seconds, so that another machine can find this one meanwhile.
        org 100h

        mov ax, 7A00h
        int 2Fh
        cmp al, 0FFh
        jne fail
        mov [entry], di
        mov [entry + 2], es
        push cs
        pop es
        mov si, address
        mov bx, 0009h
        call far [entry]
        ; 4 bytes network, 6 bytes node: the node in hex
        mov si, address + 4
        mov di, text
        mov cx, 6
.hex:   lodsb
        mov ah, al
        shr al, 4
        call digit
        mov al, ah
        and al, 0Fh
        call digit
        loop .hex
        mov ah, 3Ch
        xor cx, cx
        mov dx, fname
        int 21h
        jc fail
        mov bx, ax
        mov ah, 40h
        mov cx, 14
        mov dx, text
        int 21h
        mov ah, 3Eh
        int 21h
        ; about four seconds of BIOS ticks
        push ds
        xor ax, ax
        mov ds, ax
        mov dx, [46Ch]
.wait:  mov ax, [46Ch]
        sub ax, dx
        cmp ax, 73
        jb .wait
        pop ds
        mov ax, 4C00h
        int 21h
fail:   mov ax, 4C01h
        int 21h

digit:  add al, '0'
        cmp al, '9'
        jbe .done
        add al, 'A' - '9' - 1
.done:  stosb
        ret

entry   dw 0, 0
address times 10 db 0
text    times 12 db '?'
        db 13, 10
fname   db 'C:\IPXADDR.TXT', 0
