# Sources of the board link to the media board; its schema is in Protobuf/.
set(PROCLINK_BOARD_SOURCES
)
