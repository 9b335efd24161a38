; The same loop as `retrace_probe idle` for a real DOS machine: waits for the start of a vertical
; retrace on port 3DAh, polls the keyboard once (int 21h AH=06h DL=FFh), until a key comes.
org 100h
again:
        mov dx, 3DAh
inside: in al, dx
        test al, 8
        jnz inside
outside:
        in al, dx
        test al, 8
        jz outside
        mov ah, 06h
        mov dl, 0FFh
        int 21h
        jz again
        mov ax, 4C00h
        int 21h
