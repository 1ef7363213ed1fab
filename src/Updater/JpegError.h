#ifndef JPEGERROR_H
#define JPEGERROR_H

#include <QString>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// the setjmp point that the caller armed right before calling into the library. Warnings (a
// picture cut short, for example) are kept quiet. Only plain data lives between the two points.
struct JpegError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char text[JMSG_LENGTH_MAX] = {};

    jpeg_error_mgr *install()
    {
        jpeg_std_error(&manager);
        manager.error_exit = &JpegError::exit;
        manager.emit_message = &JpegError::message;
        return &manager;
    }

    QString message() const { return QString::fromLocal8Bit(text); }

private:
    static void exit(j_common_ptr info)
    {
        JpegError *self = reinterpret_cast<JpegError *>(info->err);
        (*info->err->format_message)(info, self->text);
        std::longjmp(self->jump, 1);
    }

    static void message(j_common_ptr, int) {}
};

#endif // JPEGERROR_H
