// Keeps orvo_db non-empty until the database layer lands.
namespace orvo {
int dbAnchor() {
    return 0;
}
} // namespace orvo
