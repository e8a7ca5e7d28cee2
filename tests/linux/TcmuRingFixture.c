/*
 * Builds a TCMU mailbox and command ring in a caller's buffer the way the kernel target queues
 * work, so a user-space handler can be tested without a device. The caller calls tcmu_fixture_init
 * first, since every other function finds the ring through the mailbox's cmdr_off and cmdr_size.
 * The put functions share make_room, which pads to the ring's start when needed, and each one then
 * moves cmd_head past the entry it wrote. The setters and readers take the ring offset a put
 * returned, so tests can corrupt a queued entry or read the answer written over it.
 */
#include "TcmuRingFixture.h"

#include <linux/target_core_user.h>
#include <stddef.h>
#include <string.h>

static struct tcmu_mailbox* mailbox(uint8_t* base) {
  return (struct tcmu_mailbox*)base;
}

static uint8_t* ring(uint8_t* base) {
  return base + mailbox(base)->cmdr_off;
}

/* The kernel's scsi_command_size for every opcode the tests send. */
static size_t command_size(uint8_t opcode) {
  static const size_t by_group[8] = {6, 10, 10, 12, 16, 12, 10, 10};
  return by_group[opcode >> 5];
}

/* The header's setters take a pointer, which a packed member cannot give. */
static uint32_t len_op(enum tcmu_opcode op, size_t length) {
  uint32_t value = 0;
  tcmu_hdr_set_op(&value, op);
  tcmu_hdr_set_len(&value, (uint32_t)length);
  return value;
}

/* Rounds n up to a multiple of TCMU_OP_ALIGN_SIZE: with 8, 10 becomes 16 and 16 stays 16. */
static size_t align8(size_t n) {
  return (n + TCMU_OP_ALIGN_SIZE - 1) / TCMU_OP_ALIGN_SIZE * TCMU_OP_ALIGN_SIZE;
}

void tcmu_fixture_init(uint8_t* base, uint32_t ring_offset, uint32_t ring_size, uint16_t flags) {
  struct tcmu_mailbox* mb = mailbox(base);
  /* Only the mailbox is cleared; the ring's bytes stay as the caller left them until entries are
     written over them. */
  memset(base, 0, sizeof *mb);
  mb->version = TCMU_MAILBOX_VERSION;
  mb->flags = flags;
  mb->cmdr_off = ring_offset;
  mb->cmdr_size = ring_size;
  mb->cmd_head = 0;
  mb->cmd_tail = 0;
}

/* Room for `size` bytes at the head, after padding to the ring's start if
   needed; the offset where they go, or -1. */
static long make_room(uint8_t* base, size_t size) {
  struct tcmu_mailbox* mb = mailbox(base);
  /* The reduction keeps head inside the ring even if a test stored an unreduced cmd_head. */
  uint32_t head = mb->cmd_head % mb->cmdr_size;
  const uint32_t to_end = mb->cmdr_size - head;
  /* An entry never wraps: if it does not fit before the end, the whole remainder becomes one
     padding entry. With cmdr_size 1024, head 1000 and size 48, to_end is 24, so pad is 24. */
  const size_t pad = to_end < size ? to_end : 0;
  /* One byte short of the tail, as the kernel keeps head and tail apart. */
  const uint32_t free_space = (mb->cmd_tail + mb->cmdr_size - head - 1) % mb->cmdr_size;
  /* Continuing that example with tail 0, free_space is (0+1024-1000-1)%1024 = 23, so 72 > 23 gives
     -1. With tail 200, free_space is 223, the pad is written at 1000 and head becomes 0. With head
     equal to tail, free_space is cmdr_size - 1. */
  if (pad + size > free_space) return -1;
  if (pad) {
    struct tcmu_cmd_entry_hdr* hdr = (struct tcmu_cmd_entry_hdr*)(ring(base) + head);
    hdr->len_op = len_op(TCMU_OP_PAD, pad);
    hdr->cmd_id = 0;
    hdr->kflags = 0;
    hdr->uflags = 0;
    /* The head moves past the pad only after the room check has passed, so a refused entry leaves
       the mailbox unchanged. */
    mb->cmd_head = (head + (uint32_t)pad) % mb->cmdr_size;
    head = mb->cmd_head;
  }
  return head;
}

long tcmu_fixture_put_command(uint8_t* base, uint16_t cmd_id, const uint8_t* cdb,
                              const struct tcmu_fixture_segment* segments, uint32_t count) {
  struct tcmu_mailbox* mb = mailbox(base);
  /* The iovec array is sized to count. The floor at sizeof(struct tcmu_cmd_entry) keeps room for
     the response the handler writes over the request when there are few segments. */
  size_t base_size = offsetof(struct tcmu_cmd_entry, req.iov) + count * sizeof(struct iovec);
  if (base_size < sizeof(struct tcmu_cmd_entry)) base_size = sizeof(struct tcmu_cmd_entry);
  const size_t cdb_len = command_size(cdb[0]);
  const size_t size = base_size + align8(cdb_len);
  const long head = make_room(base, size);
  if (head < 0) return -1;
  struct tcmu_cmd_entry* entry = (struct tcmu_cmd_entry*)(ring(base) + head);
  /* The zeroing covers the command block area too, so the unused bytes of an aligned CDB read as
     zero. */
  memset(entry, 0, size);
  entry->hdr.len_op = len_op(TCMU_OP_CMD, size);
  entry->hdr.cmd_id = cmd_id;
  entry->req.iov_cnt = count;
  for (uint32_t i = 0; i < count; ++i) {
    /* iov_base holds an offset into the mapping, not a pointer, as the kernel hands segments to
       user space. */
    entry->req.iov[i].iov_base = (void*)(uintptr_t)segments[i].offset;
    entry->req.iov[i].iov_len = (size_t)segments[i].length;
  }
  /* All offsets count from the mailbox, not from the entry. */
  const uint64_t cdb_off = mb->cmdr_off + (uint64_t)head + base_size;
  /* Because make_room reserved the whole size before the ring's end, the CDB never wraps. */
  memcpy(base + cdb_off, cdb, cdb_len);
  entry->req.cdb_off = cdb_off;
  /* When the entry ends exactly at the ring's end, the modulo wraps cmd_head to 0. */
  mb->cmd_head = (uint32_t)((head + size) % mb->cmdr_size);
  return head;
}

long tcmu_fixture_put_tmr(uint8_t* base, uint8_t type, const uint16_t* cmd_ids, uint32_t count) {
  struct tcmu_mailbox* mb = mailbox(base);
  /* For example, three ids make sizeof(struct tcmu_tmr_entry) + 6 bytes, rounded up to the next
     multiple of the alignment. */
  const size_t size = align8(sizeof(struct tcmu_tmr_entry) + count * sizeof(uint16_t));
  const long head = make_room(base, size);
  if (head < 0) return -1;
  struct tcmu_tmr_entry* entry = (struct tcmu_tmr_entry*)(ring(base) + head);
  memset(entry, 0, size);
  entry->hdr.len_op = len_op(TCMU_OP_TMR, size);
  entry->tmr_type = type;
  entry->cmd_cnt = count;
  for (uint32_t i = 0; i < count; ++i) entry->cmd_ids[i] = cmd_ids[i];
  mb->cmd_head = (uint32_t)((head + size) % mb->cmdr_size);
  return head;
}

/* length is reserved without alignment, and len_op is stored unchanged, so its encoded length and
   opcode may disagree with the bytes reserved. */
long tcmu_fixture_put_raw(uint8_t* base, uint32_t len_op, uint32_t length) {
  struct tcmu_mailbox* mb = mailbox(base);
  const long head = make_room(base, length);
  if (head < 0) return -1;
  uint8_t* at = ring(base) + head;
  memset(at, 0, length);
  ((struct tcmu_cmd_entry_hdr*)at)->len_op = len_op;
  mb->cmd_head = (uint32_t)((head + length) % mb->cmdr_size);
  return head;
}

/* entry is the ring offset a put function returned; nothing here checks it. */
void tcmu_fixture_set_cdb_offset(uint8_t* base, long entry, uint64_t cdb_offset) {
  ((struct tcmu_cmd_entry*)(ring(base) + entry))->req.cdb_off = cdb_offset;
}

void tcmu_fixture_set_segment(uint8_t* base, long entry, uint32_t index,
                              struct tcmu_fixture_segment segment) {
  struct tcmu_cmd_entry* e = (struct tcmu_cmd_entry*)(ring(base) + entry);
  e->req.iov[index].iov_base = (void*)(uintptr_t)segment.offset;
  e->req.iov[index].iov_len = (size_t)segment.length;
}

/* The put functions store cmd_head already reduced modulo cmdr_size; cmd_tail is returned as the
   handler under test left it. */
uint32_t tcmu_fixture_head(const uint8_t* base) {
  return ((const struct tcmu_mailbox*)base)->cmd_head;
}

uint32_t tcmu_fixture_tail(const uint8_t* base) {
  return ((const struct tcmu_mailbox*)base)->cmd_tail;
}

uint64_t tcmu_fixture_cdb_offset(const uint8_t* base, long entry) {
  const struct tcmu_mailbox* mb = (const struct tcmu_mailbox*)base;
  return ((const struct tcmu_cmd_entry*)(base + mb->cmdr_off + entry))->req.cdb_off;
}

/* Reads the response half of the entry, which the handler writes over the request. The sense bytes
   copied are as many as the answer's array holds. */
void tcmu_fixture_read_answer(const uint8_t* base, long entry, struct tcmu_fixture_answer* answer) {
  const struct tcmu_mailbox* mb = (const struct tcmu_mailbox*)base;
  const struct tcmu_cmd_entry* e = (const struct tcmu_cmd_entry*)(base + mb->cmdr_off + entry);
  answer->status = e->rsp.scsi_status;
  answer->uflags = e->hdr.uflags;
  answer->read_len = e->rsp.read_len;
  memcpy(answer->sense, e->rsp.sense_buffer, sizeof answer->sense);
}

size_t tcmu_fixture_mailbox_size(void) {
  return sizeof(struct tcmu_mailbox);
}

size_t tcmu_fixture_command_entry_size(void) {
  return sizeof(struct tcmu_cmd_entry);
}
