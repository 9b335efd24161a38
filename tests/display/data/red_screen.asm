; A DOS program for the window test: mode 13h filled with colour 4 (red), then a key, then text
; mode again and exit code 0.
        bits 16
        org 100h
        mov ax, 13h
        int 10h
        mov ax, 0A000h
        mov es, ax
        xor di, di
        mov al, 4
        mov cx, 64000
        rep stosb
        xor ah, ah                  ; wait for a key
        int 16h
        mov ax, 3
        int 10h
        mov ax, 4C00h
        int 21h
