; ERRLVL.COM N
; Ends with exit code N (decimal, 0..255), for tests of "if errorlevel".
        org 100h

        mov si, 81h
.blank: lodsb
        cmp al, ' '
        je .blank
        xor bl, bl
.digit: sub al, '0'
        jb .done
        cmp al, 9
        ja .done
        mov cl, al
        mov al, 10
        mul bl
        add al, cl
        mov bl, al
        lodsb
        jmp .digit
.done:  mov al, bl
        mov ah, 4Ch
        int 21h
