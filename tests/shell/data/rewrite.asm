; REWRITE.COM BATCH NEWTEXT OFFSET
; Writes the bytes of the file NEWTEXT into the file BATCH from byte OFFSET (decimal) on and cuts
; BATCH there, as a program that rewrites the batch file running it does. Exit code 0, or 1 on an error.
        org 100h

        mov si, 81h
        mov di, batch
        call word_to_asciiz
        mov di, source
        call word_to_asciiz
        call skip_blanks
        xor bx, bx              ; offset in DX:BX
        xor dx, dx
.digit: mov al, [si]
        sub al, '0'
        jb .parsed
        cmp al, 9
        ja .parsed
        inc si
        ; DX:BX = DX:BX * 10 + AL
        push ax
        mov ax, bx
        mov cx, 10
        push dx
        mul cx                  ; DX:AX = BX * 10
        mov bx, ax
        pop ax                  ; old high word
        push dx
        mul cx                  ; AX = high * 10 (low word is enough)
        pop dx
        add dx, ax
        pop ax
        xor ah, ah
        add bx, ax
        adc dx, 0
        jmp .digit
.parsed:
        mov [offlo], bx
        mov [offhi], dx

        mov ax, 3D02h           ; open BATCH for reading and writing
        mov dx, batch
        int 21h
        jc fail
        mov [hbatch], ax
        mov bx, ax
        mov ax, 4200h           ; seek from the start
        mov cx, [offhi]
        mov dx, [offlo]
        int 21h
        jc fail
        mov ax, 3D00h           ; open NEWTEXT for reading
        mov dx, source
        int 21h
        jc fail
        mov [hsource], ax
.copy:  mov ah, 3Fh
        mov bx, [hsource]
        mov cx, 512
        mov dx, buffer
        int 21h
        jc fail
        mov cx, ax
        mov ah, 40h             ; a write of 0 bytes cuts the file at the position
        mov bx, [hbatch]
        mov dx, buffer
        int 21h
        jc fail
        or cx, cx
        jnz .copy
        mov ah, 3Eh
        mov bx, [hsource]
        int 21h
        mov ah, 3Eh
        mov bx, [hbatch]
        int 21h
        mov ax, 4C00h
        int 21h
fail:   mov ax, 4C01h
        int 21h

skip_blanks:
        cmp byte [si], ' '
        je .next
        cmp byte [si], 9
        jne .done
.next:  inc si
        jmp skip_blanks
.done:  ret

; Copies the next blank-separated word at SI to DI as a zero-terminated name.
word_to_asciiz:
        call skip_blanks
.loop:  mov al, [si]
        cmp al, ' '
        jbe .end                ; blank, tab, CR
        mov [di], al
        inc si
        inc di
        jmp .loop
.end:   mov byte [di], 0
        ret

offlo   dw 0
offhi   dw 0
hbatch  dw 0
hsource dw 0
batch   times 80 db 0
source  times 80 db 0
buffer  times 512 db 0
