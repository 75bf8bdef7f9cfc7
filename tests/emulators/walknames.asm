; WALKNAMES.COM: walks drive C: from its root with FindFirst/FindNext and
; opens every file by the full path the search gave, writing one line per
; entry to O:\NAMES.TXT:
;   <full DOS path in hex> <attribute in hex> <what the open gave>
; where the last field is "D" for a directory, "E" and the DOS error code in
; hex when the open failed, "V" when the name opened a device (never read:
; CON would wait for keys), else the first bytes of the file (the generator
; writes "#" and a number into each). Each directory the walk enters gives a
; line of its own, its path with a trailing backslash and "W" with the
; FindFirst error code (00 when the search started); a line "-- -- END" ends
; it (a name may hold a backslash, so paths alone do not tell where).
; Each directory is listed whole before anything in it is opened or entered,
; so one search never runs inside another.
        org 100h

        mov ah, 3Ch             ; create the output file
        xor cx, cx
        mov dx, outname
        int 21h
        jc quit
        mov [outfd], ax
        mov word [pathlen], 3   ; "C:\" is there already
        mov word [heap], heapstart
        call walk
        call flush
        mov ah, 3Eh
        mov bx, [outfd]
        int 21h
quit:   mov ax, 4C00h
        int 21h

; Walks the directory whose path (ending in "\") is path[0..pathlen).
walk:
        push word [heap]
        mov si, [heap]          ; this level's names start here
        push si
        ; the search pattern: path + "*.*"
        mov di, path
        add di, [pathlen]
        mov byte [di], '*'
        mov byte [di+1], '.'
        mov byte [di+2], '*'
        mov byte [di+3], 0
        mov ah, 1Ah
        mov dx, dta
        int 21h
        mov ah, 4Eh
        mov cx, 37h
        mov dx, path
        int 21h
        mov bl, 0
        jnc .listed
        mov bl, al
        cmp al, 12h             ; no entry at all
        jne .header
        mov bl, 0
        jmp .header
.listed:
        ; store attribute byte and the NUL-ended name at the heap
        mov di, [heap]
.store:
        mov al, [dta+15h]
        stosb
        mov si, dta+1Eh
.copy:  lodsb
        stosb
        test al, al
        jnz .copy
        mov [heap], di
        mov ah, 4Fh
        int 21h
        jnc .store
        mov bl, 0
.header:
        ; the directory's own line: path, "-- W" and the code
        mov cx, [pathlen]
        call puthexpath
        mov al, ' '
        call putc
        mov al, '-'
        call putc
        call putc
        mov al, ' '
        call putc
        mov al, 'W'
        call putc
        mov al, bl
        call puthex
        call putcrlf
        ; go through the stored entries
        pop si
.next:  cmp si, [heap]
        jae .done
        mov bl, [si]            ; attribute
        inc si
        ; append the name to the path
        mov di, path
        add di, [pathlen]
        push word [pathlen]
.app:   lodsb
        stosb
        test al, al
        jnz .app
        dec di
        mov ax, di
        sub ax, path
        mov [entrylen], ax
        push si
        ; skip "." and "..", and any name of dots alone: DOS takes "..."
        ; for the directory two levels up
        mov di, path
        add di, [pathlen]
.dots:  cmp byte [di], '.'
        jne .entry
        inc di
        cmp byte [di], 0
        je .skip
        jmp .dots
.entry:
        mov cx, [entrylen]
        call puthexpath
        mov al, ' '
        call putc
        mov al, bl
        call puthex
        mov al, ' '
        call putc
        test bl, 10h
        jz .file
        mov al, 'D'
        call putc
        call putcrlf
        cmp word [entrylen], 300 ; deeper than any path that opens
        jae .skip
        ; enter it: path + "\"
        mov di, path
        add di, [entrylen]
        mov byte [di], '\'
        mov ax, [entrylen]
        inc ax
        mov [pathlen], ax
        call walk
        jmp .skip
.file:
        mov ax, 3D00h
        mov dx, path
        int 21h
        jnc .opened
        push ax
        mov al, 'E'
        call putc
        pop ax
        call puthex
        call putcrlf
        jmp .skip
.opened:
        mov bx, ax
        mov ax, 4400h           ; a device answers with bit 7 of dl set
        int 21h
        test dl, 80h
        jz .read
        mov al, 'V'
        call putc
        jmp .closeit
.read:  mov ah, 3Fh
        mov cx, 40
        mov dx, content
        int 21h
        jc .closeit
        mov cx, ax
        mov si, content
.cont:  jcxz .closeit
        lodsb
        call putc
        dec cx
        jmp .cont
.closeit:
        mov ah, 3Eh
        int 21h
        call putcrlf
.skip:
        pop si
        pop word [pathlen]
        jmp .next
.done:
        mov cx, endsize
        mov si, endline
.end:   lodsb
        call putc
        loop .end
        pop word [heap]
        ret

; Writes path[0..cx) in hex.
puthexpath:
        push si
        mov si, path
.l:     jcxz .e
        lodsb
        call puthex
        dec cx
        jmp .l
.e:     pop si
        ret

puthex:
        push ax
        shr al, 4
        call .digit
        pop ax
        and al, 0Fh
.digit: add al, '0'
        cmp al, '9'
        jbe putc
        add al, 'A' - '9' - 1
; Adds al to the output buffer, writing it out when full.
putc:
        push di
        mov di, [outlen]
        mov [outbuf+di], al
        inc di
        mov [outlen], di
        pop di
        cmp word [outlen], outsize
        jb .r
        call flush
.r:     ret

putcrlf:
        mov al, 13
        call putc
        mov al, 10
        jmp putc

flush:
        push ax
        push bx
        push cx
        push dx
        mov ah, 40h
        mov bx, [outfd]
        mov cx, [outlen]
        mov dx, outbuf
        int 21h
        mov word [outlen], 0
        pop dx
        pop cx
        pop bx
        pop ax
        ret

endline: db '-- -- END', 13, 10
endsize equ $ - endline
outname: db 'O:\NAMES.TXT', 0
outfd:   dw 0
outlen:  dw 0
pathlen: dw 0
entrylen: dw 0
heap:    dw 0
path:    db 'C:\'
         times 400 db 0
dta:     times 128 db 0
content: times 64 db 0
outsize  equ 4096
outbuf:  times outsize db 0
heapstart:
