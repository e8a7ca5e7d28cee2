/* A TCMU device's shared memory in ordinary memory, written and read with the
   kernel's own structures (linux/target_core_user.h), as the kernel's target
   does: a version-2 mailbox, command entries placed at the head with their
   command block behind them and their data segments as offsets into the
   mapping, padding where an entry would not fit before the ring's end, and
   task management notices. C, because that header is not valid C++. */
#ifndef TARVO_TESTS_LINUX_TCMU_RING_FIXTURE_H
#define TARVO_TESTS_LINUX_TCMU_RING_FIXTURE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct tcmu_fixture_segment {
  uint64_t offset; /* into the mapping */
  uint64_t length;
};

struct tcmu_fixture_answer {
  uint8_t status;
  uint8_t uflags;
  uint32_t read_len;
  uint8_t sense[96];
};

/* A mailbox at `base` naming a ring of `ring_size` bytes at `ring_offset`,
   with the given capability flags; head and tail at 0. */
void tcmu_fixture_init(uint8_t* base, uint32_t ring_offset, uint32_t ring_size, uint16_t flags);

/* A command entry at the head, as the kernel queues one: the command block
   copied with the length its opcode's group gives, a padding entry first when
   the entry does not fit before the ring's end. The entry's ring offset, or
   -1 when the ring has no room for it. */
long tcmu_fixture_put_command(uint8_t* base, uint16_t cmd_id, const uint8_t* cdb,
                              const struct tcmu_fixture_segment* segments, uint32_t count);

/* A task management notice naming the given commands. */
long tcmu_fixture_put_tmr(uint8_t* base, uint8_t type, const uint16_t* cmd_ids, uint32_t count);

/* An entry header as it is, for entries the kernel would never write. */
long tcmu_fixture_put_raw(uint8_t* base, uint32_t len_op, uint32_t length);

/* Overwrites a command entry's command block offset or a segment. */
void tcmu_fixture_set_cdb_offset(uint8_t* base, long entry, uint64_t cdb_offset);
void tcmu_fixture_set_segment(uint8_t* base, long entry, uint32_t index,
                              struct tcmu_fixture_segment segment);

uint32_t tcmu_fixture_head(const uint8_t* base);
uint32_t tcmu_fixture_tail(const uint8_t* base);
uint64_t tcmu_fixture_cdb_offset(const uint8_t* base, long entry);
void tcmu_fixture_read_answer(const uint8_t* base, long entry, struct tcmu_fixture_answer* answer);

/* Sizes as the header has them, for the layout checks of the tests. */
size_t tcmu_fixture_mailbox_size(void);
size_t tcmu_fixture_command_entry_size(void);

#ifdef __cplusplus
}
#endif

#endif
