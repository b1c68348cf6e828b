#include "benchmark/jpeg_coding.h"

#include <jerror.h>

#include <cstring>

#include "core/fatal.h"

static_assert(JPEG_LIB_VERSION == 62, "the coding functions are written for libjpeg 6.2");
static_assert(JWRN_JPEG_EOF == 120, "libjpeg's end-of-data warning has moved");

namespace jpegmem {
namespace {

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

// libjpeg's own report of a fatal error: its message, then the object released,
// as its standard error manager does.
void reportJpegError(void* context) {
    j_common_ptr cinfo = static_cast<j_common_ptr>(context);
    (*cinfo->err->output_message)(cinfo);
    jpeg_destroy(cinfo);
}

// The standard manager's end of a fatal error, through the fatal path so that
// coding calls failing on several threads at once end the process once.
void endOnJpegError(j_common_ptr cinfo) { fatalWithReport(reportJpegError, cinfo); }

void mem_init_source(j_decompress_ptr cinfo) { cinfo->src->bytes_in_buffer = 0; }

boolean mem_fill_input_buffer(j_decompress_ptr cinfo) {
    mem_source_mgr* src = reinterpret_cast<mem_source_mgr*>(cinfo->src);
    if (src->offset < src->size) {
        src->pub.next_input_byte = src->data + src->offset;
        src->pub.bytes_in_buffer = src->size - src->offset;
        src->offset = src->size;
        return TRUE;
    }
    // Out of data: warn and end the image, as libjpeg expects of a source.
    cinfo->err->msg_code = JWRN_JPEG_EOF;
    (*cinfo->err->emit_message)(reinterpret_cast<j_common_ptr>(cinfo), -1);
    src->pub.next_input_byte = kEndOfImage;
    src->pub.bytes_in_buffer = sizeof kEndOfImage;
    return TRUE;
}

void mem_skip_input_data(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* src = cinfo->src;
    while (static_cast<unsigned long>(count) > src->bytes_in_buffer) {
        count -= static_cast<long>(src->bytes_in_buffer);
        mem_fill_input_buffer(cinfo);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= count;
}

void mem_term_source(j_decompress_ptr) {}

void startSpilling(mem_destination_mgr* dest) {
    if (dest->spilling) dest->overflow = true;  // the spill area is full: bytes lost
    dest->spilling = true;
    dest->pub.next_output_byte = dest->spill;
    dest->pub.free_in_buffer = mem_destination_mgr::kSpill;
}

void mem_init_destination(j_compress_ptr cinfo) {
    mem_destination_mgr* dest = reinterpret_cast<mem_destination_mgr*>(cinfo->dest);
    dest->pub.next_output_byte = dest->data;
    dest->pub.free_in_buffer = dest->size;
    dest->spilling = false;
    dest->overflow = false;
    // libjpeg stores a byte before it looks at the free count.
    if (dest->size == 0) startSpilling(dest);
}

// libjpeg calls this when the buffer is full. A buffer that cannot grow would
// have to suspend the encoder, which one-row coding cannot resume and marker
// writing turns into a fatal error; the rest goes to the spill area instead.
boolean mem_empty_output_buffer(j_compress_ptr cinfo) {
    startSpilling(reinterpret_cast<mem_destination_mgr*>(cinfo->dest));
    return TRUE;
}

void mem_term_destination(j_compress_ptr cinfo) {
    mem_destination_mgr* dest = reinterpret_cast<mem_destination_mgr*>(cinfo->dest);
    if (!dest->spilling) {
        dest->written = dest->size - static_cast<uint32_t>(dest->pub.free_in_buffer);
        return;
    }
    if (dest->pub.free_in_buffer < mem_destination_mgr::kSpill) dest->overflow = true;
    dest->written = dest->size;
}

}  // namespace

void jpeg_mem_src(j_decompress_ptr cinfo, uint32_t size, const uint8_t* data) {
    if (cinfo->src == nullptr || cinfo->src->init_source != mem_init_source) {
        cinfo->src = static_cast<jpeg_source_mgr*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(mem_source_mgr)));
    }
    mem_source_mgr* src = reinterpret_cast<mem_source_mgr*>(cinfo->src);
    src->size = size;
    src->data = data;
    src->offset = 0;
    src->pub.init_source = mem_init_source;
    src->pub.fill_input_buffer = mem_fill_input_buffer;
    src->pub.skip_input_data = mem_skip_input_data;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = mem_term_source;
}

void jpeg_mem_dest(j_compress_ptr cinfo, uint32_t size, uint8_t* data) {
    if (cinfo->dest == nullptr || cinfo->dest->init_destination != mem_init_destination) {
        cinfo->dest = static_cast<jpeg_destination_mgr*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(mem_destination_mgr)));
    }
    mem_destination_mgr* dest = reinterpret_cast<mem_destination_mgr*>(cinfo->dest);
    dest->size = size;
    dest->data = data;
    dest->written = 0;
    dest->spilling = false;
    dest->overflow = false;
    dest->pub.init_destination = mem_init_destination;
    dest->pub.empty_output_buffer = mem_empty_output_buffer;
    dest->pub.term_destination = mem_term_destination;
}

}  // namespace jpegmem

bool jpegDecompress(const Image* input, Image* output) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jerr.error_exit = jpegmem::endOnJpegError;
    jpeg_CreateDecompress(&cinfo, 62, sizeof cinfo);
    jpegmem::jpeg_mem_src(&cinfo, input->size, input->data);

    jpeg_read_header(&cinfo, TRUE);
    // Three bytes a pixel whatever the stream holds; libjpeg ends the process
    // for colour spaces it cannot turn into RGB.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);

    const unsigned long long bytes = 3ull * cinfo.output_width * cinfo.output_height;
    if (bytes > UINT32_MAX) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                cinfo.output_width * cinfo.output_components, 1);
    output->width = cinfo.output_width;
    output->height = cinfo.output_height;
    output->data = new uint8_t[static_cast<size_t>(bytes)];

    const size_t stride = 3 * static_cast<size_t>(output->width);
    while (cinfo.output_scanline < cinfo.output_height) {
        if (jpeg_read_scanlines(&cinfo, row, 1) == 1)
            std::memcpy(output->data + stride * (cinfo.output_scanline - 1), row[0], stride);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

bool jpegCompress(const Image* input, Image* output) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jerr.error_exit = jpegmem::endOnJpegError;
    jpeg_CreateCompress(&cinfo, 62, sizeof cinfo);
    jpegmem::jpeg_mem_dest(&cinfo, output->size, output->data);

    cinfo.image_width = input->width;
    cinfo.image_height = input->height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);

    const size_t stride = 3 * static_cast<size_t>(input->width);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = input->data + stride * cinfo.next_scanline;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    const bool fits = !reinterpret_cast<jpegmem::mem_destination_mgr*>(cinfo.dest)->overflow;
    jpeg_destroy_compress(&cinfo);
    return fits;
}
