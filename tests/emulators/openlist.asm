; OPENLIST.COM: opens every path that C:\WALPAPER.DAT lists, one a line,
; and writes for each, in order, a line to O:\OPENED.TXT: the first bytes of
; the file it opened, or "E" and the DOS error code in hex.
        org 100h

        mov ax, 3D00h
        mov dx, listname
        int 21h
        jc quit
        mov bx, ax
        mov ah, 3Fh
        mov cx, listsize
        mov dx, list
        int 21h
        jc quit
        mov si, list
        add si, ax
        mov byte [si], 0        ; the list ends in a NUL
        mov ah, 3Eh
        int 21h
        mov ah, 3Ch
        xor cx, cx
        mov dx, outname
        int 21h
        jc quit
        mov [outfd], ax
        mov si, list
.line:  mov di, si              ; the line's start
.find:  mov al, [si]
        cmp al, 0
        je .ends
        cmp al, 13
        je .ends
        cmp al, 10
        je .ends
        inc si
        jmp .find
.ends:  mov [ended], al
        mov byte [si], 0
        cmp si, di
        je .next
        mov ax, 3D00h
        mov dx, di
        int 21h
        jnc .opened
        mov byte [buffer], 'E'
        mov ah, al
        shr al, 4
        call hexdigit
        mov [buffer+1], al
        mov al, ah
        and al, 0Fh
        call hexdigit
        mov [buffer+2], al
        mov cx, 3
        jmp .write
.opened:
        mov bx, ax
        mov ah, 3Fh
        mov cx, 64
        mov dx, buffer
        int 21h
        jnc .read
        xor ax, ax
.read:  mov cx, ax
        mov ah, 3Eh
        int 21h
.write: mov di, buffer          ; CR LF after what the line gave
        add di, cx
        mov word [di], 0A0Dh
        add cx, 2
        mov ah, 40h
        mov bx, [outfd]
        mov dx, buffer
        int 21h
.next:  cmp byte [ended], 0
        je .done
        inc si
        jmp .line
.done:  mov ah, 3Eh
        mov bx, [outfd]
        int 21h
quit:   mov ax, 4C00h
        int 21h

hexdigit:
        add al, '0'
        cmp al, '9'
        jbe .r
        add al, 'A' - '9' - 1
.r:     ret

listname: db 'C:\WALPAPER.DAT', 0
outname:  db 'O:\OPENED.TXT', 0
outfd:    dw 0
ended:    db 0
buffer:   times 80 db 0
listsize  equ 32000
list:
