; UPCASE.COM
; Copies standard input to standard output with the letters in upper case, up to the end of the
; input or a Ctrl-Z, writing through DOS handles 0 and 1; then "END" and a line end. Ends with exit
; code 7, for tests of redirection and pipes.
        org 100h

.next:  mov ah, 3Fh             ; read one byte from handle 0
        xor bx, bx
        mov cx, 1
        mov dx, byte_
        int 21h
        jc .end
        or ax, ax
        jz .end
        mov al, [byte_]
        cmp al, 1Ah
        je .end
        cmp al, 'a'
        jb .put
        cmp al, 'z'
        ja .put
        sub al, 20h
        mov [byte_], al
.put:   mov ah, 40h             ; write it to handle 1
        mov bx, 1
        mov cx, 1
        mov dx, byte_
        int 21h
        jmp .next
.end:   mov ah, 40h
        mov bx, 1
        mov cx, tail_end - tail
        mov dx, tail
        int 21h
        mov ax, 4C07h
        int 21h

tail:   db "END", 13, 10
tail_end:
byte_:  db 0
