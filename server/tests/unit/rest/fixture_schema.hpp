// Test fixtures: a small clinic schema in the catalogue query's JSON form, and requests.
#pragma once

#include <memory>
#include <string>

#include "http/message.hpp"
#include "schema/schema.hpp"

namespace rest::testing {

/// A request as the network layer hands it over.
inline http::Request make_request(std::string method, std::string path, std::string query,
                                  std::string body = {}, http::Headers headers = {}) {
    // The arguments are moved into the request; headers default to none, and the names are used as
    // given, so callers pass them lowercased.
    http::Request r;
    r.method = std::move(method);
    r.path = std::move(path);
    r.query = std::move(query);
    r.body = std::move(body);
    r.headers = std::move(headers);
    return r;
}

// The schema is built once, on first call, and the same object is shared by every test. value() is
// taken unchecked, so the catalogue text must be accepted by schema_from_catalog.
inline const schema::Schema& fixture_schema() {
    // Tables carry a view flag, a primary key and columns with a type, nullability and default
    // SQL. Foreign keys give clinics a self-reference; appointments point at clinics, patients and
    // doctors, and treatments at appointments, so appointments reach clinics both directly and
    // through patients. patient_names is a view with no key, and staff_permissions has no foreign
    // keys. Functions use PostgreSQL's catalogue codes: argument mode `i` or `t`, and return kind
    // base `b`, composite `c` or pseudo `p`. Only search_patients has a default, only record_event
    // is volatile, and record_event's single argument is unnamed.
    static const std::string json = R"JSON({
  "tables": [
    {"name": "clinics", "view": false, "primary_key": ["id"], "columns": [
      {"name": "id", "type": "uuid", "nullable": false, "default": "gen_random_uuid()"},
      {"name": "name", "type": "text", "nullable": false, "default": null},
      {"name": "parent_clinic_id", "type": "uuid", "nullable": true, "default": null}]},
    {"name": "patients", "view": false, "primary_key": ["id"], "columns": [
      {"name": "id", "type": "uuid", "nullable": false, "default": "gen_random_uuid()"},
      {"name": "clinic_id", "type": "uuid", "nullable": false, "default": null},
      {"name": "name", "type": "text", "nullable": false, "default": null},
      {"name": "phone", "type": "text", "nullable": true, "default": null},
      {"name": "tags", "type": "text[]", "nullable": true, "default": "'{}'::text[]"},
      {"name": "created_at", "type": "timestamp with time zone", "nullable": false,
       "default": "now()"}]},
    {"name": "doctors", "view": false, "primary_key": ["id"], "columns": [
      {"name": "id", "type": "uuid", "nullable": false, "default": "gen_random_uuid()"},
      {"name": "name", "type": "text", "nullable": false, "default": null}]},
    {"name": "appointments", "view": false, "primary_key": ["id"], "columns": [
      {"name": "id", "type": "uuid", "nullable": false, "default": "gen_random_uuid()"},
      {"name": "clinic_id", "type": "uuid", "nullable": false, "default": null},
      {"name": "patient_id", "type": "uuid", "nullable": false, "default": null},
      {"name": "doctor_id", "type": "uuid", "nullable": true, "default": null},
      {"name": "date", "type": "date", "nullable": false, "default": null},
      {"name": "status", "type": "text", "nullable": false, "default": "'pending'::text"}]},
    {"name": "treatments", "view": false, "primary_key": ["id"], "columns": [
      {"name": "id", "type": "bigint", "nullable": false,
       "default": "nextval('public.treatments_id_seq'::regclass)"},
      {"name": "appointment_id", "type": "uuid", "nullable": false, "default": null},
      {"name": "name", "type": "text", "nullable": false, "default": null}]},
    {"name": "staff_permissions", "view": false, "primary_key": ["id"], "columns": [
      {"name": "id", "type": "uuid", "nullable": false, "default": "gen_random_uuid()"},
      {"name": "staff_id", "type": "uuid", "nullable": false, "default": null},
      {"name": "module", "type": "text", "nullable": false, "default": null},
      {"name": "can_read", "type": "boolean", "nullable": false, "default": "false"},
      {"name": "can_write", "type": "boolean", "nullable": false, "default": "false"}]},
    {"name": "patient_names", "view": true, "primary_key": [], "columns": [
      {"name": "id", "type": "uuid", "nullable": true, "default": null},
      {"name": "name", "type": "text", "nullable": true, "default": null}]}
  ],
  "foreign_keys": [
    {"name": "clinics_parent_clinic_id_fkey", "table": "clinics", "columns": ["parent_clinic_id"],
     "ref_table": "clinics", "ref_columns": ["id"]},
    {"name": "patients_clinic_id_fkey", "table": "patients", "columns": ["clinic_id"],
     "ref_table": "clinics", "ref_columns": ["id"]},
    {"name": "appointments_clinic_id_fkey", "table": "appointments", "columns": ["clinic_id"],
     "ref_table": "clinics", "ref_columns": ["id"]},
    {"name": "appointments_patient_id_fkey", "table": "appointments", "columns": ["patient_id"],
     "ref_table": "patients", "ref_columns": ["id"]},
    {"name": "appointments_doctor_id_fkey", "table": "appointments", "columns": ["doctor_id"],
     "ref_table": "doctors", "ref_columns": ["id"]},
    {"name": "treatments_appointment_id_fkey", "table": "treatments",
     "columns": ["appointment_id"], "ref_table": "appointments", "ref_columns": ["id"]}
  ],
  "functions": [
    {"name": "clinic_role", "args": [], "defaults": 0, "return_type": "text",
     "returns_set": false, "return_kind": "b", "return_columns": null, "volatile": false},
    {"name": "search_patients", "args": [{"name": "q", "type": "text", "mode": "i"},
      {"name": "lim", "type": "integer", "mode": "i"}], "defaults": 1,
     "return_type": "patients", "returns_set": true, "return_kind": "c",
     "return_columns": [{"name": "id", "type": "uuid"}, {"name": "clinic_id", "type": "uuid"},
       {"name": "name", "type": "text"}, {"name": "phone", "type": "text"},
       {"name": "tags", "type": "text[]"}, {"name": "created_at", "type": "timestamp with time zone"}],
     "volatile": false},
    {"name": "day_summary", "args": [{"name": "d", "type": "date", "mode": "i"},
      {"name": "status", "type": "text", "mode": "t"}, {"name": "n", "type": "bigint", "mode": "t"}],
     "defaults": 0, "return_type": "record", "returns_set": true, "return_kind": "p",
     "return_columns": null, "volatile": false},
    {"name": "booking_info", "args": [{"name": "slug", "type": "text", "mode": "i"}],
     "defaults": 0, "return_type": "clinics", "returns_set": false, "return_kind": "c",
     "return_columns": [{"name": "id", "type": "uuid"}, {"name": "name", "type": "text"},
       {"name": "parent_clinic_id", "type": "uuid"}], "volatile": false},
    {"name": "record_event", "args": [{"name": "", "type": "jsonb", "mode": "i"}], "defaults": 0,
     "return_type": "void", "returns_set": false, "return_kind": "p", "return_columns": null,
     "volatile": true},
    {"name": "tag_list", "args": [], "defaults": 0, "return_type": "text", "returns_set": true,
     "return_kind": "b", "return_columns": null, "volatile": false}
  ]
})JSON";
    // Holding the schema through a shared_ptr to const keeps the single instance alive for the
    // whole run.
    static const auto schema =
        std::make_shared<const schema::Schema>(schema::schema_from_catalog(json).value());
    return *schema;
}

}  // namespace rest::testing
