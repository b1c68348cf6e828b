/*
 * Checks the document node classes: the defaults of newly built nodes, the attribute and child
 * tables each class exposes, and how deleting the root frees its tree. A table is an array walked
 * up to a row of type DOC_ATTRIBUTE_END or DOC_CHILD_END, whose name must be empty and offset
 * zero; a list row carries a factory that makes the node for that list's elements. Deletion order
 * is traced through a template whose destructor records a tag before its base destructor runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/doc_benchmark.h"
#include "document/doc_korvex.h"
#include "document/doc_metric.h"
#include "document/doc_result.h"
#include "document/doc_section.h"

namespace {

TEST(DocModel, NewNodesHoldTheirDefaults) {
    const DocKorvex root;
    EXPECT_EQ(root.version, "Korvex 2.1.13");
    EXPECT_EQ(root.stored_checksum, "");
    EXPECT_EQ(root.score, 0);
    EXPECT_EQ(root.elapsed, 0.0);
    EXPECT_TRUE(root.metrics.empty());
    EXPECT_TRUE(root.sections.empty());

    const DocResult result;
    EXPECT_EQ(result.threads, 1);
    EXPECT_FALSE(result.simd);
    EXPECT_EQ(result.result, 0.0);
    EXPECT_EQ(result.comment, "");
    EXPECT_EQ(result.score, 0);
    EXPECT_EQ(result.percent, 0);

    const DocMetric metric;
    EXPECT_EQ(metric.id, 0);
    EXPECT_EQ(metric.name, "");
    EXPECT_EQ(metric.value, "");
    EXPECT_EQ(metric.ivalue, 0u);

    const DocSection section;
    EXPECT_EQ(section.id, 0);
    EXPECT_EQ(section.score, 0);
    EXPECT_EQ(section.percent, 0);
    EXPECT_TRUE(section.benchmarks.empty());

    const DocBenchmark benchmark;
    EXPECT_EQ(benchmark.id, 0);
    EXPECT_EQ(benchmark.units, 0);
    EXPECT_TRUE(benchmark.results.empty());
}

// A table row reduced to what the test compares; factory_node stays empty for rows without a
// factory.
struct Row {
    int32_t type;
    std::string name;
    std::string factory_node;  // node_name() of what a list row's factory makes
};

// Expected tables for one node class; has_children says whether children() returns a table at all,
// as the leaf classes return null.
struct TableCase {
    DocNode* (*factory)();
    std::string node_name;
    std::vector<Row> attributes;
    std::vector<Row> children;
    bool has_children;
};

// Collects rows up to the end marker, then checks that the marker has an empty name and offset 0.
std::vector<Row> attribute_rows(const DocNode& node) {
    std::vector<Row> rows;
    const DocAttribute* row = node.attributes();
    for (; row->type != DOC_ATTRIBUTE_END; ++row) rows.push_back({row->type, row->name, ""});
    EXPECT_STREQ(row->name, "");
    EXPECT_EQ(row->offset, 0u);
    return rows;
}

std::vector<Row> child_rows(const DocNode& node) {
    std::vector<Row> rows;
    const DocChild* row = node.children();
    for (; row->type != DOC_CHILD_END; ++row) {
        std::string made;
        if (row->factory) {
            // The made node is deleted at once; only its node_name() is kept for comparison.
            std::unique_ptr<DocNode> child(row->factory());
            made = child->node_name();
        }
        // Only list rows may have a factory, and every list row must have one.
        EXPECT_EQ(row->factory != nullptr, row->type == DOC_CHILD_LIST) << row->name;
        rows.push_back({row->type, row->name, made});
    }
    EXPECT_STREQ(row->name, "");
    EXPECT_EQ(row->offset, 0u);
    EXPECT_EQ(row->factory, nullptr);
    return rows;
}

// EXPECT_EQ on vectors of Row needs this equality, and PrintTo lets gtest show rows that differ.
bool operator==(const Row& a, const Row& b) {
    return a.type == b.type && a.name == b.name && a.factory_node == b.factory_node;
}

void PrintTo(const Row& row, std::ostream* out) {
    *out << '{' << row.type << ", " << row.name << ", " << row.factory_node << '}';
}

TEST(DocModel, TablesHoldTheirRowsInOrderAndEndInTypeZero) {
    const TableCase cases[] = {
        {DocKorvex::factory,
         "korvex",
         {{5, "version", ""}, {5, "checksum", ""}},
         {{1, "score", ""},
          {2, "elapsed", ""},
          {3, "metrics", "metric"},
          {3, "sections", "section"}},
         true},
        {DocSection::factory,
         "section",
         {{5, "name", ""}, {2, "id", ""}, {2, "percent", ""}},
         {{1, "score", ""}, {3, "benchmarks", "benchmark"}},
         true},
        {DocBenchmark::factory,
         "benchmark",
         {{5, "name", ""}, {2, "id", ""}, {2, "units", ""}},
         {{3, "results", "result"}},
         true},
        {DocResult::factory,
         "result",
         {{2, "threads", ""},
          {1, "simd", ""},
          {4, "result", ""},
          {5, "comment", ""},
          {2, "score", ""},
          {2, "percent", ""}},
         {},
         false},
        {DocMetric::factory,
         "metric",
         {{2, "id", ""}, {5, "name", ""}, {5, "value", ""}, {3, "ivalue", ""}},
         {},
         false},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.node_name);
        std::unique_ptr<DocNode> node(c.factory());
        EXPECT_EQ(node->node_name(), c.node_name);
        EXPECT_EQ(attribute_rows(*node), c.attributes);
        // ASSERT ends this case on a mismatch, so child_rows is never given a null table.
        ASSERT_EQ(node->children() != nullptr, c.has_children);
        if (c.has_children) {
            EXPECT_EQ(child_rows(*node), c.children);
        }
    }
}

// Node classes that record, in the order of their destructors, which nodes
// were deleted.
std::vector<std::string>* gDeleted = nullptr;

// Wraps a node class so that its destructor appends a tag to gDeleted, which must point at a live
// vector whenever a Recorded node is deleted.
template <typename Node>
struct Recorded : Node {
    explicit Recorded(std::string tag) : tag(std::move(tag)) {}
    // Runs before the Node base destructor, so a parent's tag is logged before the children that
    // its base deletes.
    ~Recorded() override { gDeleted->push_back(tag); }
    std::string tag;
};

TEST(DocModel, DeletingTheRootDeletesItsWholeTreeMetricsFirst) {
    std::vector<std::string> order;
    gDeleted = &order;

    auto* section = new Recorded<DocSection>("section");
    auto* benchmark = new Recorded<DocBenchmark>("benchmark");
    benchmark->results.push_back(new Recorded<DocResult>("result 1"));
    // A null entry in a list is passed over when the tree is deleted.
    benchmark->results.push_back(nullptr);  // skipped
    benchmark->results.push_back(new Recorded<DocResult>("result 2"));
    section->benchmarks.push_back(benchmark);

    // Deleting through the DocNode pointer reaches Recorded's destructor because the base
    // destructor is virtual, as the override on ~Recorded requires.
    DocNode* root = new Recorded<DocKorvex>("root");
    auto* korvex = static_cast<DocKorvex*>(root);
    korvex->sections.push_back(section);
    korvex->metrics.push_back(new Recorded<DocMetric>("metric 1"));
    korvex->metrics.push_back(new Recorded<DocMetric>("metric 2"));
    delete root;

    // Each destructor records itself before its base deletes its lists.
    const std::vector<std::string> expected = {"root",      "metric 1", "metric 2", "section",
                                               "benchmark", "result 1", "result 2"};
    // The root's metrics go before its sections, and below that each node's children are deleted
    // depth first, in list order.
    EXPECT_EQ(order, expected);
    // Cleared so that no later deletion writes into the vector after it goes out of scope.
    gDeleted = nullptr;
}

}  // namespace
