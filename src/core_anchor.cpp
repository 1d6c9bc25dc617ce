// Keeps orvo_core non-empty while its folders fill up.
namespace orvo {
int coreAnchor() {
    return 0;
}
} // namespace orvo
